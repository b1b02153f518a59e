/*
 * Commits a dragged shape at the release and draws it live until then. Both work from the press
 * position in the view state and the current tool options; the pixel work goes to the page through
 * settle.
 */
#include "ui/canvas/gestures/shape_gesture.h"

#include "controller/paint_ops.h"

#include <QLineF>

namespace lumetra {

using Drag = CanvasViewState::Drag;

void ShapeGesture::press(GestureContext &g, const PointerEvent &) const { g.s.drag = Drag::shape; }

void ShapeGesture::release(GestureContext &g, const PointerEvent &, QPointF end) const
{
    // The length is in canvas pixels and must exceed the limit: half a document pixel at zoom 4
    // gives exactly 2 and draws nothing.
    if (g.s.drag == Drag::shape && QLineF(g.s.downDoc, end).length() * g.s.zoom > kMinLength)
        g.settle(paintops::commitShape(g.c, g.c.options.tool, g.s.downDoc, end));
}

void ShapeGesture::paintPreview(QPainter &p, const EditorController &c, const CanvasViewState &s, bool shift,
                                StrokePreview &) const
{
    if (s.drag != Drag::shape)
        return;
    const QPointF end = shift ? constrain(s.downDoc, s.lastDoc, c.options.tool) : s.lastDoc;
    // Keeps the gradient's clips from affecting whatever is painted next.
    p.save();
    if (c.options.tool == Tool::gradient) {
        // The committed gradient covers the layer within the selection: so does its preview.
        p.setClipRect(QRectF(QPointF(0, 0), c.doc.docSize), Qt::IntersectClip);
        if (c.doc.selection)
            p.setClipPath(*c.doc.selection, Qt::IntersectClip);
    }
    drawShape(p, c.options, c.options.tool, s.downDoc, end);
    p.restore();
}

} // namespace lumetra
