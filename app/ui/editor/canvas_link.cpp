/*
 * Passes the page's questions and commands on to the canvas view it creates under the page's
 * widget. Readings and commands fetch the view's state afresh through state() instead of keeping a
 * pointer to it. The view is held by a guarded pointer that turns null when the widget tree
 * deletes it, so later calls take their fallback.
 */
#include "ui/editor/canvas_link.h"

#include "ui/canvas/canvas_view.h"

namespace lumetra {

CanvasLink::CanvasLink(EditorController &controller, QWidget *parent)
    : QObject(parent), m_c(controller), m_view(new CanvasView(controller, parent))
{
    connect(m_view, &CanvasView::viewChanged, this, &CanvasLink::viewChanged);
}

QWidget *CanvasLink::widget() const { return m_view; }

CanvasViewState *CanvasLink::state() const { return m_view ? &m_view->state() : nullptr; }

double CanvasLink::zoomPercent() const
{
    const CanvasViewState *s = state();
    return s ? s->zoom * 100 : 100;
}

std::optional<QPointF> CanvasLink::hoverDoc() const
{
    const CanvasViewState *s = state();
    return s ? s->hoverDoc : std::nullopt;
}

void CanvasLink::zoomBy(double factor)
{
    if (CanvasViewState *s = state())
        s->zoomBy(factor);
}

void CanvasLink::fit()
{
    if (CanvasViewState *s = state())
        s->fit();
}

void CanvasLink::actualSize()
{
    if (CanvasViewState *s = state())
        s->actualSize();
}

bool CanvasLink::gestureActive() const
{
    const CanvasViewState *s = state();
    return s && s->drag != CanvasViewState::Drag::none;
}

void CanvasLink::setTool(Tool tool)
{
    // Without a view no gesture can be under way, so the tool goes straight to the controller.
    if (m_view)
        m_view->setToolWhenFree(tool);
    else
        m_c.setTool(tool);
}

bool CanvasLink::discardPolygon()
{
    CanvasViewState *s = state();
    if (!s || s->polygon.empty())
        return false;
    // Cleared before notify(), so that listeners find the polygon already empty.
    s->polygon.clear();
    s->notify();
    return true;
}

void CanvasLink::setCallbacks(CanvasCallbacks callbacks)
{
    if (m_view)
        m_view->callbacks = std::move(callbacks);
}

} // namespace lumetra
