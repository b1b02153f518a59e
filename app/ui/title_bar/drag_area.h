#pragma once
// The middle of the title bar: the screen's title, centred and cut with an ellipsis. Dragging it
// moves the window (not in full screen); a double click maximises or restores.

#include <QWidget>

namespace lumetra {

class DragArea : public QWidget {
    Q_OBJECT
public:
    explicit DragArea(QWidget *parent = nullptr);
    void setTitle(const QString &title);
    QString title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString m_title;
    QPoint m_pressAt;
    bool m_pressed = false;
};

} // namespace lumetra
