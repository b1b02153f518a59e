/*
 * Turns a press, drag and release into a new rectangular or elliptical selection, a shift of the
 * existing selection, or a crop frame. The press stores the kind of drag in the shared view state,
 * and moving, releasing and previewing all branch on it. Crop results go straight into the
 * controller's cropRect, while selections are sent to it as a path at the release.
 */
#include "ui/canvas/gestures/marquee_gesture.h"

#include "controller/paint_ops.h"
#include "ui/canvas/gestures/preview_pen.h"
#include "ui/canvas/overlays.h"

namespace lumetra {

using Drag = CanvasViewState::Drag;

namespace {

QRectF docRect(const EditorController &c) { return QRectF(QPointF(0, 0), c.doc.docSize); }

} // namespace

void MarqueeGesture::press(GestureContext &g, const PointerEvent &e) const
{
    const bool inside = g.c.doc.selection && g.c.doc.selection->contains(e.doc);
    // Crop never moves the selection. With Shift or Alt a press inside it still starts a new
    // rectangle, because release passes both keys to addSelection.
    g.s.drag = (g.c.options.tool != Tool::crop && inside && !e.shift && !e.alt) ? Drag::moveSel : Drag::rect;
}

void MarqueeGesture::move(GestureContext &g, const PointerEvent &e, QPointF previous) const
{
    if (g.s.drag == Drag::moveSel) {
        // Applied step by step from the previous position, so the steps add up to the whole drag
        // and release has nothing left to do.
        g.c.moveSelection(e.doc - previous);
    } else if (g.s.drag == Drag::rect && g.c.options.tool == Tool::crop) {
        // Shown at once; the controller tells its listeners on release.
        g.c.cropRect = QRectF(g.s.downDoc, e.doc).normalized() & docRect(g.c);
        g.s.notify();
    }
}

void MarqueeGesture::release(GestureContext &g, const PointerEvent &e, QPointF end) const
{
    if (g.s.drag != Drag::rect)
        return;
    const QRectF rect = QRectF(g.s.downDoc, end).normalized();
    if (g.c.options.tool == Tool::crop) {
        g.c.cropRect = rect & docRect(g.c);
        g.c.notify(Change::tool);
        return;
    }
    // Measured in canvas pixels: 4 document pixels at zoom 0.5 count as 2 and fall short of 3. One
    // side long enough is sufficient.
    if (rect.width() * g.s.zoom >= kMinSize || rect.height() * g.s.zoom >= kMinSize) {
        QPainterPath path;
        if (g.c.options.tool == Tool::selEllipse)
            path.addEllipse(rect);
        else
            path.addRect(rect);
        g.c.addSelection(path, e.shift, e.alt);
    } else if (!e.shift && !e.alt) {
        // With Shift or Alt held, too small a drag leaves the selection as it was.
        g.c.deselect();
    }
}

void MarqueeGesture::paintPreview(QPainter &p, const EditorController &c, const CanvasViewState &s, bool shift,
                                StrokePreview &) const
{
    if (s.drag != Drag::rect || c.options.tool == Tool::crop)
        return;
    // release receives its end point already constrained; the preview has to do it itself to show
    // the same shape.
    const QPointF end = shift ? constrain(s.downDoc, s.lastDoc, c.options.tool) : s.lastDoc;
    const QRectF rect = QRectF(s.downDoc, end).normalized();
    QPainterPath outline;
    if (c.options.tool == Tool::selEllipse)
        outline.addEllipse(rect);
    else
        outline.addRect(rect);
    strokePreview(p, outline);
}

void MarqueeGesture::paintOverlay(QPainter &p, const EditorController &c, const CanvasViewState &s, QRectF docRect) const
{
    // The overlay is painted in canvas space but cropRect is in document space, so both corners
    // are converted.
    if (c.options.tool == Tool::crop && c.cropRect)
        overlays::cropFrame(p, docRect, QRectF(s.toScreen(c.cropRect->topLeft()), s.toScreen(c.cropRect->bottomRight())));
}

} // namespace lumetra
