#pragma once
// Shadows and glows of a text: the casting shape tinted with each shadow's colour, moved by its
// offset and blurred, drawn in list order under whatever is painted next.

#include "models/layers.h"

#include <QBrush>
#include <QPainter>
#include <QRectF>
#include <functional>
#include <optional>
#include <vector>

namespace lumetra {

// The Gaussian sigma of a text shadow's blur radius.
double shadowSigma(double blurRadius);

// How far a shadow reaches beyond its offset casting shape: three sigmas.
double shadowReach(double blurRadius);

// The casting shape's coverage (Format_Alpha8) over a rectangle of the painter's device pixels.
struct ShapeCoverage {
    QImage mask;
    QRect area;
};

// Draws the shadows of a shape. drawShape paints the shape in a brush under the painter it is
// given, in local coordinates; shapeBounds holds the shape, in the same coordinates. The painter
// must paint on an image: blurred shadows are made in its pixel space. Returns the shape's
// coverage when blurred shadows needed it and it holds all of the shape that the device shows,
// so that the caller can draw the shape itself from it instead of rasterising it again.
std::optional<ShapeCoverage> drawTextShadows(QPainter &painter, const std::vector<TextShadowSpec> &shadows,
                                             const QRectF &shapeBounds,
                                             const std::function<void(QPainter &, const QBrush &)> &drawShape);

// Draws a coverage in a solid colour, as drawing its shape in that colour would.
void drawCoverage(QPainter &painter, const ShapeCoverage &coverage, Color color);

} // namespace lumetra
