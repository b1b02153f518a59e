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

// The document rendered at 1:1 into an image of round(width) × round(height) pixels (halves away
// from zero); transparent wherever no layer and no background covers it. Throws RenderError when
// the size is empty, beyond kMaxRenderPixels, or the memory cannot be had: never an empty image.
Image renderToImage(OptColor background, const LayerList &layers, QSizeF size);

// A transparent image of width × height pixels to render into. Throws RenderError naming what it
// is for when the size is empty, beyond kMaxRenderPixels, or the memory cannot be had.
QImage newRenderTarget(qint64 width, qint64 height, const QString &what);

} // namespace lumetra
