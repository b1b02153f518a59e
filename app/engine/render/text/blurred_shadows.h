#pragma once
// Blurred shadows and glows of a text, made at a reduced size. Each is blurred on a mask reduced
// by a factor fitting its own blur, on a grid of the device's multiples of that factor: coarser
// grids nest in finer ones, so each blurred shadow is enlarged by a whole factor onto one canvas
// at the finest of the reduced sizes, and that canvas is enlarged onto the device once. The
// result differs from full-size blurs by far less than the blurs themselves, at a fraction of
// their cost.

#include "models/color.h"

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QTransform>
#include <functional>
#include <vector>

namespace lumetra {

// One blurred shadow, in device pixels.
struct BlurredShadow {
    Color color;
    QPointF shift;
    double sigma;
    // How far the blur reaches beyond the shape.
    int spread() const;
};

// The shape casting the shadows, in device pixels.
struct CastingShape {
    QTransform transform;                                // the painter's, when the shadows are drawn
    std::function<void(QPainter &, const QBrush &)> draw; // paints the shape under a painter's transform
    QRect area;        // the part of the shape that matters
    bool affordable;   // whether its coverage over area may be made at full size
    QImage coverage;   // that coverage (Format_Alpha8), made on first need and kept for the caller
};

// Draws the shadows in order, under whatever the painter draws next.
void drawBlurredShadows(QPainter &painter, const std::vector<BlurredShadow> &shadows, CastingShape &shape);

} // namespace lumetra
