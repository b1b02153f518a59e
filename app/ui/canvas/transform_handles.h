#pragma once
// Geometry of the move tool's handles and of the transforms they drive, shared by the gesture and
// the overlay that draws them.

#include "ui/canvas/canvas_view_state.h"

#include <QPointF>

namespace lumetra {

class Layer;

namespace handles {

constexpr double kHitRadius = 14;      // canvas pixels
constexpr double kRotateDistance = 34; // canvas pixels beyond the top edge
constexpr double kMinScale = 0.01;
constexpr double kMaxScale = 50;
constexpr double kSnapDistance = 8;    // canvas pixels from the document's centre line

// Canvas position of the scale handle: the layer's local bottom-right corner.
QPointF scaleHandle(const Layer &layer, const CanvasViewState &view);
// Canvas position of the middle of the layer's top edge.
QPointF topMiddle(const Layer &layer, const CanvasViewState &view);
// Canvas position of the rotation handle: kRotateDistance along the layer's upward direction.
QPointF rotateHandle(const Layer &layer, const CanvasViewState &view);

// The rotation (radians, clockwise, 0 straight up) that points the layer's top at `pointer` from
// `centre`, snapped to 15° steps when within 3° of one or always when `snap` is held.
double rotationTowards(QPointF centre, QPointF pointer, bool snap);

// startScale × distance / startDistance, within the scale bounds.
double scaleFor(double startScale, double startDistance, double distance);

// One coordinate of a moved layer's centre, put on the document's centre line when it comes within
// the snapping distance (document units at this zoom). `snapped` tells whether it did.
double snapToCentre(double value, double centreLine, double zoom, bool &snapped);

} // namespace handles

} // namespace lumetra
