/*
 * Filters the events of a widget's QWindow, turning pointer positions near the border into a
 * resize cursor and left presses there into a system resize. The cursor is an application-wide
 * override, so m_overriding records whether this object has one in place, and showCursorFor does
 * all the setting and restoring.
 */
#include "ui/window/edge_resizer.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

namespace lumetra {

EdgeResizer::EdgeResizer(QWidget *window) : QObject(window), m_window(window)
{
    window->winId(); // the QWindow must exist to be watched
    if (QWindow *handle = window->windowHandle())
        handle->installEventFilter(this);
}

// An override left behind would outlive this object and stay over the whole application.
EdgeResizer::~EdgeResizer() { showCursorFor({}); }

Qt::Edges EdgeResizer::edgesAt(QPointF pos, QSize size, int border)
{
    // With a size of 800 x 600 and a border of 5, x = 4 is left and x = 795 is right; the point
    // (2, 598) gives left and bottom together, a corner.
    Qt::Edges edges;
    if (pos.x() < border)
        edges |= Qt::LeftEdge;
    if (pos.x() >= size.width() - border)
        edges |= Qt::RightEdge;
    if (pos.y() < border)
        edges |= Qt::TopEdge;
    if (pos.y() >= size.height() - border)
        edges |= Qt::BottomEdge;
    return edges;
}

bool EdgeResizer::resizable() const
{
    return m_window && !(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

void EdgeResizer::showCursorFor(Qt::Edges edges)
{
    if (!edges) {
        if (m_overriding)
            QGuiApplication::restoreOverrideCursor();
        m_overriding = false;
        return;
    }
    Qt::CursorShape shape = Qt::SizeHorCursor;
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        shape = Qt::SizeFDiagCursor;
    else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        shape = Qt::SizeBDiagCursor;
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        shape = Qt::SizeVerCursor;
    // Overrides stack up, so an existing one is changed in place; a second one would need a second
    // restore.
    if (m_overriding) {
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shape));
        m_overriding = true;
    }
}

bool EdgeResizer::eventFilter(QObject *watched, QEvent *event)
{
    auto *handle = qobject_cast<QWindow *>(watched);
    if (!handle)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // While a button is held a drag is going on, and the cursor stays as it is.
        if (mouse->buttons() == Qt::NoButton)
            showCursorFor(resizable() ? edgesAt(mouse->position(), handle->size()) : Qt::Edges{});
        break;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const Qt::Edges edges = resizable() ? edgesAt(mouse->position(), handle->size()) : Qt::Edges{};
        if (mouse->button() == Qt::LeftButton && edges) {
            // The override goes before the system takes over the pointer. If the system refuses
            // the resize, the press continues to the widgets.
            showCursorFor({});
            if (handle->startSystemResize(edges))
                return true;
        }
        break;
    }
    case QEvent::Leave:
        showCursorFor({});
        break;
    default:
        break;
    }
    return false;
}

} // namespace lumetra
