#pragma once
// One line of text cut with an ellipsis when it does not fit.

#include <QWidget>

namespace lumetra {

class ElidedLabel : public QWidget {
public:
    explicit ElidedLabel(QWidget *parent = nullptr);
    void setText(const QString &text);
    const QString &text() const { return m_text; }
    void setColor(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_color;
};

} // namespace lumetra
