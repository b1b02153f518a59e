#pragma once
// What another editor sees of a layer. OpenRaster places each layer's picture unscaled at a whole
// pixel offset and knows no rotation, scale, mirroring, colour adjustment, drop shadow or text.
// So the picture a layer's "src" names is always the layer as we draw it (alone, at opacity 1 and
// in normal mode, since the stack carries those, and without its drop shadow, which is a layer of
// its own under it so that the layer's mode and opacity do not act on it), and that picture is
// never read back by us when it is a rendering:
// - an image layer drawn exactly as its pixels at a whole-pixel offset: its pixels themselves;
// - any other image layer: its rendering, and its own pixels in a second picture named by our
//   "source" attribute, so it reopens with the original pixels and its transform still editable;
// - a text layer: its rendering; the text and every style field are our attributes.

#include "models/image.h"
#include "models/layers.h"

#include <QPoint>
#include <QSizeF>

namespace lumetra {

struct LayerView {
    Image image;
    QPoint offset; // top-left corner on the canvas
};

// True when the layer's image, placed at sourceOffset, is exactly how the layer draws.
bool sourceIsView(const ImageLayer &layer);
QPoint sourceOffset(const ImageLayer &layer);

// The layer drawn alone on a transparent document of that size, at opacity 1 in normal mode and
// visible, cut to the pixels it paints (a 1 × 1 transparent picture when it paints none).
// Throws RenderError like the renderer.
LayerView renderLayerView(const Layer &layer, QSizeF docSize);

// The layer's drop shadow alone, as the renderer draws it under the layer but at full strength: the
// silhouette moved by the shadow offset, blurred, tinted with the shadow colour, cut to the
// document. Drawn source-over at shadowOpacity, it is what the renderer puts under the layer.
LayerView renderShadowView(const Layer &layer, QSizeF docSize);
// A text's silhouette already carries the layer's opacity once.
double shadowOpacity(const Layer &layer);

} // namespace lumetra
