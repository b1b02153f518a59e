/*
 * Floods a mask from the seed pixel, traces its edge and maps that outline from image pixels into
 * the document.
 */
#include "render/wand.h"

#include "render/flood_fill.h"
#include "render/mask_trace.h"

#include <cmath>

namespace lumetra {

QPainterPath magicWand(const ImageLayer &layer, QPointF seed, double tolerance)
{
    const int w = layer.image.width();
    const int h = layer.image.height();
    const FillMask mask = floodMask(pixelBytes(layer.image), w, h, seedIndex(seed.x()), seedIndex(seed.y()), tolerance);
    QPainterPath outline = traceMask(mask, w, h);
    if (outline.isEmpty())
        return outline;
    // docToPixels leads from document to pixels, so its inverse carries the outline back.
    const QTransform toDoc = layer.docToPixels().inverted();
    QPainterPath mapped = toDoc.map(outline);
    mapped.setFillRule(Qt::WindingFill);
    return mapped;
}

} // namespace lumetra
