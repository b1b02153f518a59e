#pragma once
// A brush stroke drawn live on the canvas with the paint of the committed stroke: the whole path in
// one pass (crossings do not build up) and its soft edge, at the canvas's resolution.

#include "controller/paint_ops.h"

#include <QPainter>
#include <QPainterPath>

namespace lumetra {

// Draws path (document space, under p's transform) with paint, limited to p's device.
void paintSoftStroke(QPainter &p, const StrokePaint &paint, const QPainterPath &path);

} // namespace lumetra
