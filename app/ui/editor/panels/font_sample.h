#pragma once
// A family's sample text as the font gallery shows it: written in the family and scaled down to fit
// its area, centred. A family missing from the bundle falls back as the text painter's fonts do.

#include "ui/editor/panels/preview_cache.h"

#include <QColor>
#include <QPainter>
#include <QSize>
#include <QStringList>

namespace lumetra {

// Size the sample is set at before being scaled down to fit.
inline constexpr double kSampleSetSize = 44;

void paintFontSample(QPainter &painter, const QRectF &area, const QString &family, const QString &text,
                     const QColor &color);

QString fontSampleKey(const QString &family, const QString &text, const QColor &color, QSize pixels);
// The samples of a group of families, keyed as above. Pure; runs on the preview worker.
PreviewCache::Batch fontSamples(const QStringList &families, const QString &text, const QColor &color, QSize pixels,
                                qreal ratio);

} // namespace lumetra
