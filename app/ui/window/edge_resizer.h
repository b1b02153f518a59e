#pragma once
// Lets the user resize a frameless window from a thin band along its edges and corners, as the
// hidden system frame would: the pointer shows the resize cursor there and a press starts a system
// resize. Watches the window's QWindow, which sees every pointer move before any child widget.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace lumetra {

class EdgeResizer : public QObject {
    Q_OBJECT
public:
    explicit EdgeResizer(QWidget *window);
    ~EdgeResizer() override;

    static constexpr int kBorder = 5;
    // The edges under a point in window coordinates, for a window of the given size.
    static Qt::Edges edgesAt(QPointF pos, QSize size, int border = kBorder);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool resizable() const;
    void showCursorFor(Qt::Edges edges);

    QPointer<QWidget> m_window;
    bool m_overriding = false;
};

} // namespace lumetra
