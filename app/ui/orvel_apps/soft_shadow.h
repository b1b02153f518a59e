#pragma once
// The blurred shadow of a rounded rectangle, as the side picture and the apps button cast them.

#include <QImage>
#include <QRectF>

class QPainter;

namespace lumetra {

// Paints under rect (logical pixels) the shadow of a rectangle with that corner radius, blurred by
// a radius blur (Gaussian sigma 0.57735·blur + 0.5) and moved down by dy.
void paintSoftShadow(QPainter &painter, const QRectF &rect, double radius, const QColor &color, double blur, double dy);

} // namespace lumetra
