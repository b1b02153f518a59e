#pragma once
// Composes a document (background colour and layer stack) onto a drawing surface. The same routine
// draws the canvas under its zoom, and renders images for export, flattening and the pipette.

#include "models/color.h"
#include "models/layers.h"

#include <QPainter>
#include <QSizeF>

namespace lumetra {

// Draws the document in document coordinates under the surface's current transform and clip.
// The surface must paint on a QImage (our compositor blends into its pixels). Text layers update
// their layoutSize as they are painted.
void paintDocument(QPainter &surface, OptColor background, const LayerList &layers, QSizeF size);

// The document rendered at 1:1 into an image of round(width) × round(height) pixels (halves away
// from zero); transparent wherever no layer and no background covers it.
Image renderToImage(OptColor background, const LayerList &layers, QSizeF size);

} // namespace lumetra
