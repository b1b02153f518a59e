#pragma once
// The narrow strip beside the side column: a chevron pointing the way the column would move; a
// click flips the settings' side-bar flag.

#include <QWidget>

namespace lumetra {

class FoldStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 16;

    explicit FoldStrip(QWidget *parent = nullptr);

    // Shows the chevron and tooltip for a column that is open or folded.
    void setOpen(bool open);
    bool isOpen() const { return m_open; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_open = true;
};

} // namespace lumetra
