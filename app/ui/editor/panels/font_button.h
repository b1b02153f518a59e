#pragma once
// The text panel's font button: the family's name written in that family, and a drop-down arrow.
// Pressing it opens the font gallery; a family chosen there reaches the callback.

#include <QAbstractButton>
#include <functional>

namespace lumetra {

class FontButton : public QAbstractButton {
    Q_OBJECT
public:
    FontButton(const QString &family, std::function<void(const QString &)> onChoice, QWidget *parent = nullptr);

    void setFamily(const QString &family);
    QString family() const { return m_family; }
    QSize sizeHint() const override { return {240, 56}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_family;
    std::function<void(const QString &)> m_onChoice;
};

} // namespace lumetra
