/*
 * Keeps the view transform, the fitted flag and the hovered document point consistent with one
 * another. Zooming, fitting and panning set the transform first, then recompute the point under
 * the resting pointer, and only then emit changed(), so listeners never read a stale position. The
 * other zoom calls all end in zoomTo().
 */
#include "ui/canvas/canvas_view_state.h"

#include <algorithm>

namespace lumetra {

void CanvasViewState::zoomTo(double z, std::optional<QPointF> around)
{
    const QPointF at = around.value_or(QPointF(viewSize.width() / 2, viewSize.height() / 2));
    // Must be read before the zoom changes. With origin 20, zoom 1 and a pointer at 100 the point
    // is 80; at zoom 2 the origin becomes -60, and 80 still lands on 100.
    const QPointF d = toDoc(at);
    zoom = std::clamp(z, kMinZoom, kMaxZoom);
    origin = at - d * zoom;
    fitted = false;
    viewMoved();
    emit changed();
}

void CanvasViewState::zoomBy(double factor, std::optional<QPointF> around) { zoomTo(zoom * factor, around); }

void CanvasViewState::actualSize() { zoomTo(1); }

void CanvasViewState::fit()
{
    const double vw = viewSize.width(), vh = viewSize.height();
    const double dw = docSize.width(), dh = docSize.height();
    if (!(vw > 0) || !(vh > 0))
        return;
    // A degenerate document fits like a one-pixel one instead of dividing by zero.
    const double z = std::min((vw - 2 * kFitMargin) / std::max(dw, 1.0), (vh - 2 * kFitMargin) / std::max(dh, 1.0));
    // An 800x600 view of a 1000x500 document gives min(0.74, 1.08) = 0.74 and origin (30, 115). A
    // view narrower than its margins gives a negative value, which the clamp raises to kMinZoom.
    zoom = std::clamp(z, kMinZoom, kMaxFitZoom);
    origin = QPointF((vw - dw * zoom) / 2, (vh - dh * zoom) / 2);
    lastDocSize = docSize;
    fitted = true;
    viewMoved();
    emit changed();
}

void CanvasViewState::wheel(double deltaY, QPointF around)
{
    zoomBy(deltaY < 0 ? kWheelStep : 1 / kWheelStep, around);
}

void CanvasViewState::layout(QSizeF newViewSize, QSizeF newDocSize)
{
    viewSize = newViewSize;
    docSize = newDocSize;
    if (docSize != lastDocSize || fitted)
        fit();
}

void CanvasViewState::setHover(std::optional<QPointF> doc)
{
    placeHover(doc);
    emit changed();
}

void CanvasViewState::placeHover(std::optional<QPointF> doc)
{
    hoverDoc = doc;
    m_hoverScreen = doc ? std::optional(toScreen(*doc)) : std::nullopt;
}

void CanvasViewState::setOrigin(QPointF o)
{
    origin = o;
    fitted = false;
    viewMoved();
    emit changed();
}

void CanvasViewState::abandonGesture()
{
    drag = Drag::none;
    snapX = snapY = false;
    rightDown = false;
    points.clear();
    polygon.clear();
    emit changed();
}

void CanvasViewState::viewMoved()
{
    if (m_hoverScreen)
        hoverDoc = toDoc(*m_hoverScreen);
}

} // namespace lumetra
