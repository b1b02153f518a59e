#pragma once
// The filter preset previews of one picture: the picture scaled to cover a cell, drawn through each
// preset's matrix alone, at full strength and without the layer's other adjustments. They depend
// only on the picture, so moving an adjustment slider reuses them.

#include "models/image.h"
#include "ui/editor/panels/preview_cache.h"

#include <QSize>
#include <QString>

namespace lumetra {

QString filterPreviewKey(const Image &image, const QString &presetKey, QSize pixels);
QString filterPreviewJob(const Image &image, QSize pixels);
// Every preset's preview, keyed as above. Pure; runs on the preview worker.
PreviewCache::Batch filterPreviews(const Image &image, QSize pixels);

} // namespace lumetra
