#include "ui/canvas/gestures/transform_gesture.h"

#include "ui/canvas/overlays.h"
#include "ui/canvas/transform_handles.h"

#include <QLineF>
#include <algorithm>

namespace lumetra {

using Drag = CanvasViewState::Drag;

void TransformGesture::press(GestureContext &g, const PointerEvent &e) const
{
    const LayerPtr layer = g.c.selected();
    if (layer && layer->visible) {
        const QPointF centre(layer->x, layer->y);
        if (QLineF(e.screen, handles::scaleHandle(*layer, g.s)).length() < handles::kHitRadius) {
            g.s.drag = Drag::scale;
            g.s.startScale = layer->scale;
            g.s.startDistance = std::max(QLineF(e.doc, centre).length(), 1.0);
            return;
        }
        if (QLineF(e.screen, handles::rotateHandle(*layer, g.s)).length() < handles::kHitRadius) {
            g.s.drag = Drag::rotate;
            return;
        }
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
    const LayerPtr layer = g.c.selected();
    if (!layer)
        return;
    CanvasViewState &s = g.s;
    switch (s.drag) {
    case Drag::move: {
        g.checkpointOnce(steps::layerMoved());
        const QPointF centre = s.startOffset + (e.doc - s.downDoc);
        layer->x = handles::snapToCentre(centre.x(), g.c.doc.docSize.width() / 2, s.zoom, s.snapX);
        layer->y = handles::snapToCentre(centre.y(), g.c.doc.docSize.height() / 2, s.zoom, s.snapY);
        break;
    }
    case Drag::scale:
        g.checkpointOnce(steps::layerScaled());
        layer->scale = handles::scaleFor(s.startScale, s.startDistance, QLineF(e.doc, QPointF(layer->x, layer->y)).length());
        break;
    case Drag::rotate:
        g.checkpointOnce(steps::layerRotated());
        layer->rotation = handles::rotationTowards(QPointF(layer->x, layer->y), e.doc, e.shift);
        break;
    default:
        return;
    }
    g.c.notify(Change::document);
}

void TransformGesture::doubleClick(GestureContext &g, const PointerEvent &e) const
{
    const LayerPtr hit = g.c.hitTest(e.doc);
    if (hit && hit->asText() && g.callbacks.onEditText)
        g.callbacks.onEditText(std::static_pointer_cast<TextLayer>(hit));
}

void TransformGesture::paintOverlay(QPainter &p, const EditorController &c, const CanvasViewState &s, QRectF) const
{
    const LayerPtr selected = c.selected();
    if (selected && selected->visible)
        overlays::layerHandles(p, *selected, s);
}

} // namespace lumetra
