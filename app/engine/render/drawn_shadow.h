#pragma once
// A layer's drop shadow alone, as paintDocument composes it under the layer: for a caller that
// composes the same shadow frame after frame while something under it changes (a slider).

#include "models/color.h"
#include "models/layers.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSizeF>

namespace lumetra {

struct DrawnShadow {
    QImage mask; // blurred coverage, Format_Alpha8; null when nothing shows
    QPoint at;   // its top-left, in the surface's device pixels
    Color tint = 0;
    double opacity = 0;
};

// The shadow of `layer` at the surface's transform and clip (a QImage in Image::kFormat, else
// null), ready for compositeTinted(pixels, mask, at, tint, opacity): the same pixels paintDocument
// draws under the layer. Null when the layer shows no shadow. Throws RenderError like paintDocument.
DrawnShadow drawShadow(QPainter &surface, const Layer &layer, QSizeF size);

} // namespace lumetra
