#pragma once
// Composes a document (background colour and layer stack) onto a drawing surface. The same routine
// draws the canvas under its zoom, and renders images for export, flattening and the pipette.

#include "models/color.h"
#include "models/layers.h"

#include <QPainter>
#include <QSizeF>

namespace lumetra {

// Draws the document in document coordinates under the surface's current transform and clip.
// Every layer is composed in the surface's pixel space (blur sigmas scale with the transform), and
// the document's edges round to whole surface pixels like renderToImage's size. Fastest on a
// QImage in Image::kFormat, whose pixels the compositor blends into directly; any other surface
// goes through a working copy. Text layers update their layoutSize as they are painted.
void paintDocument(QPainter &surface, OptColor background, const LayerList &layers, QSizeF size);

// The document rendered at 1:1 into an image of round(width) × round(height) pixels (halves away
// from zero); transparent wherever no layer and no background covers it.
Image renderToImage(OptColor background, const LayerList &layers, QSizeF size);

} // namespace lumetra
