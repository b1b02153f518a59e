#pragma once
// A text style preset drawn on "Aa" in a font family, as the style grid shows it: a throw-away
// text layer at size 100 styled by the preset, laid out once to learn its width w, then painted
// centred in the cell, scaled by clamp(0.8 × cell width ÷ w, 0.1, 0.6).

#include "models/text_presets.h"
#include "ui/editor/panels/preview_cache.h"

#include <QPainter>
#include <QSize>

namespace lumetra {

void paintPresetPreview(QPainter &painter, const QRectF &cell, const TextPreset &preset, const QString &family);

QString presetPreviewKey(const QString &presetName, const QString &family, QSize pixels);
QString presetPreviewJob(const QString &family, QSize pixels);
// Every preset drawn on a transparent picture of that many device pixels at the ratio. Pure; runs on
// the preview worker.
PreviewCache::Batch presetPreviews(const QString &family, QSize pixels, qreal ratio);

} // namespace lumetra
