/*
 * Draws every preset's preview of one picture in a single batch, under keys that begin with the
 * job's own name, so a painter holding only the picture, the preset and the size can find each
 * result.
 */
#include "ui/editor/panels/filter_previews.h"

#include "models/adjust.h"
#include "render/color_matrix.h"
#include "ui/editor/panels/cover_picture.h"

namespace lumetra {

QString filterPreviewJob(const Image &image, QSize pixels)
{
    return QStringLiteral("%1@%2x%3").arg(image.qimage().cacheKey()).arg(pixels.width()).arg(pixels.height());
}

QString filterPreviewKey(const Image &image, const QString &presetKey, QSize pixels)
{
    return filterPreviewJob(image, pixels) + u'|' + presetKey;
}

PreviewCache::Batch filterPreviews(const Image &image, QSize pixels)
{
    PreviewCache::Batch batch;
    const QImage small = coverPicture(image.qimage(), pixels).convertToFormat(Image::kFormat);
    if (small.isNull())
        return batch;
    for (const FilterPreset &preset : presets()) {
        // The matrix works in place: without a copy each preset would tint the one before.
        QImage tinted = small.copy();
        applyColorMatrix(tinted, preset.matrix);
        batch.emplace_back(filterPreviewKey(image, preset.key, pixels),
                           tinted.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    return batch;
}

} // namespace lumetra
