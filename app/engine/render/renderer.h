#pragma once
// Composes a document (background colour and layer stack) onto a drawing surface. The same routine
// draws the canvas under its zoom, and renders images for export, flattening and the pipette.

#include "models/color.h"
#include "models/layers.h"
#include "render/render_error.h"

#include <QPainter>
#include <QSizeF>

namespace lumetra {

// Draws the document in document coordinates under the surface's current transform and clip.
// Every layer, whatever its kind, is drawn into a buffer in the surface's pixel space (blur sigmas
// scale with the transform), then composited by the one compositor with its opacity and blend
// mode, cut at the document's edges, which round to whole surface pixels like renderToImage's size.
// Fastest on a QImage in Image::kFormat, whose pixels the compositor blends into directly; any
// other surface (another image format, a pixmap, a widget) gets the same pixels through a working
// copy. Reads the layers only: text layers are drawn at the layoutSize measured beforehand.
// Throws RenderError when a buffer cannot be had; layers composited before stay on the surface.
void paintDocument(QPainter &surface, OptColor background, const LayerList &layers, QSizeF size);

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

// The document rendered at 1:1 into an image of round(width) × round(height) pixels (halves away
// from zero); transparent wherever no layer and no background covers it. Throws RenderError when
// the size is empty, beyond kMaxRenderPixels, or the memory cannot be had: never an empty image.
Image renderToImage(OptColor background, const LayerList &layers, QSizeF size);

// A transparent image of width × height pixels to render into. Throws RenderError naming what it
// is for when the size is empty, beyond kMaxRenderPixels, or the memory cannot be had.
QImage newRenderTarget(qint64 width, qint64 height, const QString &what);

} // namespace lumetra
