#include "ui/canvas/gestures/transform_gesture.h"

#include "ui/canvas/overlays.h"
#include "ui/canvas/transform_handles.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace lumetra {

using Drag = CanvasViewState::Drag;

namespace {

// What the handles act on: the floating piece while there is one, else the selected layer.
struct Target {
    const Layer *layer = nullptr;
    bool piece = false;
};

Target targetOf(const EditorController &c)
{
    if (const FloatingPiece *f = c.floating())
        return {f->piece.get(), true};
    const LayerPtr layer = c.selected();
    return {layer && layer->visible ? layer.get() : nullptr, false};
}

bool inside(const Layer &layer, QPointF doc)
{
    const QPointF q = layer.toLocal(doc);
    const QSizeF size = layer.geometrySize();
    return std::abs(q.x()) <= size.width() / 2 && std::abs(q.y()) <= size.height() / 2;
}

// A press on a handle of the target starts scaling or turning it.
bool pressHandle(CanvasViewState &s, const Layer &layer, const PointerEvent &e)
{
    if (QLineF(e.screen, handles::scaleHandle(layer, s)).length() < handles::kHitRadius) {
        s.drag = Drag::scale;
        s.startScale = layer.scale;
        s.startDistance = std::max(QLineF(e.doc, QPointF(layer.x, layer.y)).length(), 1.0);
        return true;
    }
    if (QLineF(e.screen, handles::rotateHandle(layer, s)).length() < handles::kHitRadius) {
        s.drag = Drag::rotate;
        return true;
    }
    return false;
}

// Where a drag takes the target: moved with centre snapping, scaled or turned.
bool dragged(LayerBase &placement, GestureContext &g, const PointerEvent &e)
{
    CanvasViewState &s = g.s;
    const QPointF centre(placement.x, placement.y);
    switch (s.drag) {
    case Drag::move: {
        const QPointF to = s.startOffset + (e.doc - s.downDoc);
        placement.x = handles::snapToCentre(to.x(), g.c.doc.docSize.width() / 2, s.zoom, s.snapX);
        placement.y = handles::snapToCentre(to.y(), g.c.doc.docSize.height() / 2, s.zoom, s.snapY);
        return true;
    }
    case Drag::scale:
        placement.scale = handles::scaleFor(s.startScale, s.startDistance, QLineF(e.doc, centre).length());
        return true;
    case Drag::rotate:
        placement.rotation = handles::rotationTowards(centre, e.doc, e.shift);
        return true;
    default:
        return false;
    }
}

} // namespace

void TransformGesture::press(GestureContext &g, const PointerEvent &e) const
{
    const Target target = targetOf(g.c);
    g.s.onPiece = target.piece;
    if (target.layer && pressHandle(g.s, *target.layer, e))
        return;
    if (target.piece) {
        if (inside(*target.layer, e.doc)) {
            g.s.drag = Drag::move;
            g.s.startOffset = QPointF(target.layer->x, target.layer->y);
            return;
        }
        // A press beside the piece puts it down, and does nothing more.
        try {
            g.c.commitFloating();
        } catch (...) {
            g.settle(QtFuture::makeExceptionalFuture(std::current_exception())); // still floating; the page tells why
        }
        return;
    }
    if (g.c.canLift() && g.c.doc.selection->contains(e.doc)) {
        // Lifted at the press (copied with Ctrl), so that the drag's frames only move the piece; a
        // release without a drag puts it back.
        try {
            if (g.c.liftSelection(e.ctrl)) {
                g.s.drag = Drag::lift;
                g.s.onPiece = true;
                g.s.startOffset = QPointF(g.c.floating()->piece->x, g.c.floating()->piece->y);
            }
        } catch (...) {
            g.settle(QtFuture::makeExceptionalFuture(std::current_exception()));
        }
        return;
    }
    // Ctrl picks through what shows nothing there, such as an empty painting layer above a text.
    const LayerPtr hit = e.ctrl ? g.c.hitTestPainted(e.doc) : g.c.hitTest(e.doc);
    g.c.select(hit ? std::optional<int>(hit->id) : std::nullopt);
    if (hit) {
        g.s.drag = Drag::move;
        g.s.startOffset = QPointF(hit->x, hit->y);
    }
}

void TransformGesture::move(GestureContext &g, const PointerEvent &e, QPointF) const
{
    CanvasViewState &s = g.s;
    if (s.drag == Drag::lift) {
        if (!s.moved)
            return; // within a click's reach of the press: the piece stays where it was
        s.drag = Drag::move;
    }
    if (s.onPiece) {
        // The piece may have been put down meanwhile (Enter, undo): the drag then places nothing.
        const FloatingPiece *f = g.c.floating();
        LayerBase placement = f ? f->piece->base() : LayerBase{};
        if (f && dragged(placement, g, e))
            g.c.placeFloating(placement); // no step: the piece is recorded when it is put down
        return;
    }
    const LayerPtr layer = g.c.selected();
    if (!layer)
        return;
    LayerBase placement = layer->base();
    if (!dragged(placement, g, e))
        return;
    g.checkpointOnce(s.drag == Drag::scale    ? steps::layerScaled()
                     : s.drag == Drag::rotate ? steps::layerRotated()
                                              : steps::layerMoved());
    layer->base() = placement;
    g.c.notify(Change::document);
}

void TransformGesture::release(GestureContext &g, const PointerEvent &, QPointF) const
{
    if (g.s.drag == Drag::lift)
        g.c.cancelFloating(); // a click inside the selection: nothing was moved
}

void TransformGesture::doubleClick(GestureContext &g, const PointerEvent &e) const
{
    if (g.c.floating())
        return;
    const LayerPtr hit = g.c.hitTest(e.doc);
    if (hit && hit->asText() && g.callbacks.onEditText)
        g.callbacks.onEditText(std::static_pointer_cast<TextLayer>(hit));
}

void TransformGesture::paintOverlay(QPainter &p, const EditorController &c, const CanvasViewState &s, QRectF) const
{
    if (const Target target = targetOf(c); target.layer)
        overlays::layerHandles(p, *target.layer, s);
}

} // namespace lumetra
