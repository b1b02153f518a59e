#include "ui/canvas/gestures/freehand_gesture.h"

#include "controller/paint_ops.h"
#include "ui/canvas/canvas_colors.h"
#include "ui/canvas/gestures/preview_pen.h"

#include <QLineF>
#include <QPolygonF>

namespace lumetra {

using Drag = CanvasViewState::Drag;

void FreehandGesture::press(GestureContext &g, const PointerEvent &e) const
{
    if (g.c.options.tool == Tool::clone && e.alt) {
        g.c.cloneSource = e.doc;
        g.c.notify(Change::tool);
        return;
    }
    g.s.drag = g.c.options.tool == Tool::selLasso ? Drag::lasso : Drag::paint;
    // Shift+click: a straight stroke from where the last one ended.
    if (g.s.drag == Drag::paint && e.shift && g.c.lastStrokeEnd)
        g.s.points = {*g.c.lastStrokeEnd, e.doc};
    else
        g.s.points = {e.doc};
    g.s.pressures.clear();
    if (e.pressure) // a straight stroke takes the pen's pressure at both ends
        g.s.pressures.assign(g.s.points.size(), *e.pressure);
}

void FreehandGesture::move(GestureContext &g, const PointerEvent &e, QPointF) const
{
    if (g.s.drag != Drag::paint && g.s.drag != Drag::lasso)
        return;
    if (!g.s.points.empty() && QLineF(e.doc, g.s.points.back()).length() * g.s.zoom > kPointSpacing) {
        g.s.points.push_back(e.doc);
        if (!g.s.pressures.empty())
            g.s.pressures.push_back(e.pressure.value_or(1));
    }
}

void FreehandGesture::release(GestureContext &g, const PointerEvent &e, QPointF) const
{
    std::vector<QPointF> points;
    points.swap(g.s.points);
    std::vector<double> pressures;
    pressures.swap(g.s.pressures);
    if (g.s.drag == Drag::lasso) {
        if (points.size() > 2) {
            QPainterPath path;
            path.addPolygon(QPolygonF(QList<QPointF>(points.begin(), points.end())));
            path.closeSubpath();
            g.c.addSelection(path, e.shift, e.alt);
        }
    } else if (g.s.drag == Drag::paint) {
        g.settle(paintops::commitStroke(g.c, g.c.options.tool, points, pressures));
    }
}

void FreehandGesture::paintPreview(QPainter &p, const EditorController &c, const CanvasViewState &s, bool shift,
                                   StrokePreview &stroke) const
{
    paintPoints(p, c, s, stroke);
    // Shift held between strokes: where a click would draw the straight stroke, dark dashes over a
    // light line so that it shows on any picture.
    if (shift && s.drag == Drag::none && c.lastStrokeEnd && s.hoverDoc && c.options.tool != Tool::selLasso) {
        p.setPen(previewPen());
        p.drawLine(*c.lastStrokeEnd, *s.hoverDoc);
        QPen dashes = previewPen(QColor(0, 0, 0, 200));
        dashes.setDashPattern({4, 4});
        p.setPen(dashes);
        p.drawLine(*c.lastStrokeEnd, *s.hoverDoc);
    }
    if (c.options.tool == Tool::clone && c.cloneSource) {
        const QPointF source = *c.cloneSource;
        const double reach = kSourceReach / s.zoom;
        QPainterPath cross;
        cross.moveTo(source - QPointF(reach, 0));
        cross.lineTo(source + QPointF(reach, 0));
        cross.moveTo(source - QPointF(0, reach));
        cross.lineTo(source + QPointF(0, reach));
        strokePreview(p, cross);
    }
}

void FreehandGesture::paintPoints(QPainter &p, const EditorController &c, const CanvasViewState &s,
                                  StrokePreview &stroke)
{
    if (s.points.empty())
        return;
    if (s.drag == Drag::lasso) {
        if (s.points.size() > 1)
            strokePreview(p, pointsPath(s.points));
        return;
    }
    if (s.drag != Drag::paint)
        return;
    const std::vector<PenDisc> discs = penDiscs(c.options, c.options.tool, s.points, s.pressures);
    // The committed stroke acts inside the selection only: so does its preview.
    p.save();
    if (c.doc.selection)
        p.setClipPath(*c.doc.selection, Qt::IntersectClip);
    if (c.options.tool == Tool::brush || c.options.tool == Tool::airbrush)
        stroke.paint(p, strokePaint(c.options, c.options.tool), s.points, discs);
    else if (!discs.empty()) // a pen's eraser, blur or clone where its pressure makes it act
        stroke.paint(p, StrokePaint{toQColor(canvasColors::kToolTrace), c.options.brushSize, 0}, s.points, discs);
    else // eraser, blur and clone stamp show where they will act, not their result
        traceBand(p, pointsPath(s.points), c.options.brushSize, s.zoom);
    p.restore();
}

} // namespace lumetra
