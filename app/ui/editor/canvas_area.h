#pragma once
// The canvas area of the page: the canvas filling it on the workspace colour, the drop overlay
// while files are dragged over it, and the status line. It is the page's file-drop target.

#include <QStringList>
#include <QWidget>

namespace lumetra {

class DropOverlay;
class StatusLine;

class CanvasArea : public QWidget {
    Q_OBJECT
public:
    CanvasArea(QWidget *canvas, QWidget *parent);

    StatusLine *statusLine() const { return m_status; }
    DropOverlay *overlay() const { return m_overlay; }
    bool dragging() const;

signals:
    // The local paths of every dropped item, in the order given.
    void filesDropped(const QStringList &paths);

protected:
    void resizeEvent(QResizeEvent *) override;
    void paintEvent(QPaintEvent *) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setDragging(bool on);

    QWidget *m_canvas;
    DropOverlay *m_overlay;
    StatusLine *m_status;
};

} // namespace lumetra
