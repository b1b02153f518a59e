#pragma once
// Pieces of paintDocument for the canvas's frame cache (document_rendering), which keeps them from
// frame to frame while something else changes. Internal to render/: everyone else draws a
// document with paintDocument or renderToImage.

#include "models/color.h"
#include "models/layers.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSizeF>

namespace lumetra {

// An image layer drawn at a surface's transform before its blur and colour adjustment: the pixels
// paintDocument starts that layer from, over the device pixels that can reach the surface's clip
// under a blur of up to maxBlur. Lets a caller that changes only the layer's adjustments frame
// after frame (a slider) draw the image once. Null when the surface is not a QImage in
// Image::kFormat or the layer shows nothing there. Throws RenderError like paintDocument.
struct DrawnImage {
    QImage pixels; // Image::kFormat, transparent where the image does not reach
    QRect area;    // where they lie, in the surface's device pixels
};
DrawnImage drawImageLayer(QPainter &surface, const ImageLayer &layer, QSizeF size, double maxBlur);

// Paints one layer (its shadow, then the image) exactly as paintDocument would, taking its drawn
// pixels from `drawn` (drawImageLayer of the same image, placement and surface transform) when
// they cover what its blur needs, and drawing the image again otherwise.
void paintImageLayer(QPainter &surface, const ImageLayer &layer, const DrawnImage &drawn, QSizeF size);

// A layer's drop shadow alone, as paintDocument composes it under the layer: for a caller that
// composes the same shadow frame after frame while something under it changes (a slider).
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
