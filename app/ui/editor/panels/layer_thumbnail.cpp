/*
 * Scales an image to cover the requested pixels and returns it under a key of picture and size, or
 * an empty batch when the scaled picture is null.
 */
#include "ui/editor/panels/layer_thumbnail.h"

#include "ui/editor/panels/cover_picture.h"

namespace lumetra {

QString thumbnailKey(const Image &image, QSize pixels)
{
    return QStringLiteral("thumb:%1@%2x%3").arg(image.qimage().cacheKey()).arg(pixels.width()).arg(pixels.height());
}

PreviewCache::Batch layerThumbnail(const Image &image, QSize pixels)
{
    const QImage small = coverPicture(image.qimage(), pixels);
    if (small.isNull())
        return {};
    return {{thumbnailKey(image, pixels), small}};
}

} // namespace lumetra
