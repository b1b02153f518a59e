#pragma once
// The thumbnails of image layers in the layers panel: the picture scaled to cover a 40 × 32 box,
// computed off the UI thread and kept by picture.

#include "models/image.h"
#include "ui/editor/panels/preview_cache.h"

#include <QSize>

namespace lumetra {

inline constexpr QSize kThumbSize(40, 32);

QString thumbnailKey(const Image &image, QSize pixels);
PreviewCache::Batch layerThumbnail(const Image &image, QSize pixels);

} // namespace lumetra
