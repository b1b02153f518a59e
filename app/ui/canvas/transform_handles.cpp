/*
 * Places the handles by mapping points of the layer's local frame, centred on its origin, to the
 * document and on to the canvas, and turns pointer movements into a rotation, a scale or a snapped
 * coordinate.
 */
#include "ui/canvas/transform_handles.h"

#include "models/layers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumetra::handles {

QPointF scaleHandle(const Layer &layer, const CanvasViewState &view)
{
    const QSizeF size = layer.geometrySize();
    return view.toScreen(layer.toDoc(QPointF(size.width() / 2, size.height() / 2)));
}

QPointF topMiddle(const Layer &layer, const CanvasViewState &view)
{
    return view.toScreen(layer.toDoc(QPointF(0, -layer.geometrySize().height() / 2)));
}

QPointF rotateHandle(const Layer &layer, const CanvasViewState &view)
{
    // Added after the mapping to the canvas, so the distance is the same at any zoom: (0, −34) at
    // rotation 0, (34, 0) at a quarter turn.
    return topMiddle(layer, view) + QPointF(std::sin(layer.rotation), -std::cos(layer.rotation)) * kRotateDistance;
}

double rotationTowards(QPointF centre, QPointF pointer, bool snap)
{
    const QPointF v = pointer - centre;
    // atan2 gives −90° for a pointer straight above the centre; the added quarter turn makes that
    // 0.
    const double a = std::atan2(v.y(), v.x()) + std::numbers::pi / 2;
    const double step = std::numbers::pi / 12;
    const double b = std::round(a / step) * step;
    return (std::abs(a - b) < std::numbers::pi / 60 || snap) ? b : a;
}

double scaleFor(double startScale, double startDistance, double distance)
{
    return std::clamp(startScale * distance / startDistance, kMinScale, kMaxScale);
}

double snapToCentre(double value, double centreLine, double zoom, bool &snapped)
{
    // At zoom 2 the layer snaps within 4 document units.
    snapped = std::abs(value - centreLine) < kSnapDistance / zoom;
    return snapped ? centreLine : value;
}

} // namespace lumetra::handles
