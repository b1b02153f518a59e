/*
 * Draws the pictures of the style grid. A job key names a family and a size, a picture key adds
 * the preset, and the batch function makes one image per preset under those keys. The drawing
 * itself sits in one function that takes any painter, so it can also paint straight into a cell.
 * Nothing is shared between calls.
 */
#include "ui/editor/panels/text_preset_preview.h"

#include "render/text/text_painter.h"

#include <QImage>
#include <algorithm>

namespace lumetra {

void paintPresetPreview(QPainter &painter, const QRectF &cell, const TextPreset &preset, const QString &family)
{
    TextLayer layer(0, QString(), QStringLiteral("Aa"));
    layer.font = family;
    layer.fontSize = 100;
    // Styled before it is measured, so that whatever the preset sets counts in the width.
    preset.apply(layer);
    layer.layoutSize = measureText(layer);
    const double w = std::max(1.0, layer.layoutSize.width());
    // With a cell 60 wide, a text 120 wide gets 0.4; one 900 wide is held at 0.1 and still covers
    // 90, which is why the cell clips it.
    const double scale = std::clamp(0.8 * cell.width() / w, 0.1, 0.6);
    painter.save();
    painter.setClipRect(cell, Qt::IntersectClip);
    painter.translate(cell.center());
    painter.scale(scale, scale);
    paintText(painter, layer);
    painter.restore();
}

QString presetPreviewJob(const QString &family, QSize pixels)
{
    return QStringLiteral("%1@%2x%3").arg(family).arg(pixels.width()).arg(pixels.height());
}

QString presetPreviewKey(const QString &presetName, const QString &family, QSize pixels)
{
    return presetPreviewJob(family, pixels) + u'|' + presetName;
}

PreviewCache::Batch presetPreviews(const QString &family, QSize pixels, qreal ratio)
{
    PreviewCache::Batch batch;
    if (pixels.isEmpty())
        return batch;
    // Painting on an image with a pixel ratio uses logical units: 120 × 80 pixels at ratio 2 make
    // a 60 × 40 cell.
    const QRectF cell(QPointF(0, 0), QSizeF(pixels) / ratio);
    for (const TextPreset &preset : textPresets()) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        // A new QImage holds uninitialised memory.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        paintPresetPreview(painter, cell, preset, family);
        painter.end();
        batch.emplace_back(presetPreviewKey(preset.name, family, pixels), image);
    }
    return batch;
}

} // namespace lumetra
