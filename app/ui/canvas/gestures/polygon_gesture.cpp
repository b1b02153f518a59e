/*
 * Collects one vertex per press in the view state, then hands the closed outline to the controller
 * as a selection.
 */
#include "ui/canvas/gestures/polygon_gesture.h"

#include <QLineF>
#include <QPolygonF>

namespace lumetra {

void PolygonGesture::press(GestureContext &g, const PointerEvent &e) const
{
    std::vector<QPointF> &polygon = g.s.polygon;
    // Distance is taken on the canvas, so closing needs the same aim at every zoom; the closing
    // press adds no vertex.
    if (polygon.size() >= 3 && QLineF(e.screen, g.s.toScreen(polygon.front())).length() < kCloseDistance)
        closePolygon(g, e);
    else
        polygon.push_back(e.doc);
}

void PolygonGesture::doubleClick(GestureContext &g, const PointerEvent &e) const
{
    // The second press already added its vertex: the polygon ends there, nothing left over.
    if (!g.s.polygon.empty())
        g.s.polygon.pop_back();
    // If the second press itself closed the polygon, the list is already empty and this adds
    // nothing.
    closePolygon(g, e);
}

void PolygonGesture::closePolygon(GestureContext &g, const PointerEvent &e)
{
    std::vector<QPointF> polygon;
    // Swapped out before the size check, so one or two stray vertices are dropped too.
    polygon.swap(g.s.polygon);
    if (polygon.size() < 3)
        return;
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(polygon.begin(), polygon.end())));
    path.closeSubpath();
    g.c.addSelection(path, e.shift, e.alt);
}

} // namespace lumetra
