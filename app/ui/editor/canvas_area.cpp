/*
 * Stacks the canvas, a drop overlay and a status line, and turns files dropped on them into a list
 * of local paths. The overlay's visibility is the only record of a drag in progress: entering
 * shows it, leaving or dropping hides it.
 */
#include "ui/editor/canvas_area.h"

#include "ui/editor/drop_overlay.h"
#include "ui/editor/status_line.h"
#include "ui/theme/theme.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace lumetra {

CanvasArea::CanvasArea(QWidget *canvas, QWidget *parent)
    : QWidget(parent), m_canvas(canvas), m_overlay(new DropOverlay(this)), m_status(new StatusLine(this))
{
    setAcceptDrops(true);
    // The canvas becomes a child owned by this widget. Added last, it would cover the overlay and
    // the status line without lower().
    m_canvas->setParent(this);
    m_canvas->lower();
}

bool CanvasArea::dragging() const { return m_overlay->isVisible(); }

void CanvasArea::setDragging(bool on)
{
    m_overlay->setVisible(on);
    if (on)
        m_overlay->raise();
}

void CanvasArea::resizeEvent(QResizeEvent *)
{
    m_canvas->setGeometry(rect());
    m_overlay->setGeometry(rect());
    m_status->place();
}

void CanvasArea::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), toQColor(currentAccent().workspace));
}

void CanvasArea::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    setDragging(true);
}

void CanvasArea::dragLeaveEvent(QDragLeaveEvent *) { setDragging(false); }

void CanvasArea::dropEvent(QDropEvent *event)
{
    setDragging(false);
    QStringList paths;
    // Web links are skipped, so the emitted list can be empty.
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->acceptProposedAction();
    emit filesDropped(paths);
}

} // namespace lumetra
