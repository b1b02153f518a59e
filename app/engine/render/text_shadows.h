#pragma once
// Shadows and glows of a text: the casting shape tinted with each shadow's colour, moved by its
// offset and blurred, drawn in list order under whatever is painted next.

#include "models/layers.h"

#include <QBrush>
#include <QPainter>
#include <QRectF>
#include <functional>
#include <vector>

namespace lumetra {

// The Gaussian sigma of a text shadow's blur radius.
double shadowSigma(double blurRadius);

// How far a shadow reaches beyond its offset casting shape: three sigmas.
double shadowReach(double blurRadius);

// Draws the shadows of a shape. drawShape paints the shape in a brush under the painter it is
// given, in local coordinates; shapeBounds holds the shape, in the same coordinates. The painter
// must paint on an image: blurred shadows are made in its pixel space.
void drawTextShadows(QPainter &painter, const std::vector<TextShadowSpec> &shadows, const QRectF &shapeBounds,
                     const std::function<void(QPainter &, const QBrush &)> &drawShape);

} // namespace lumetra
