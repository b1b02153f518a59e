/*
 * Turns the text into an outline and fits that outline to its area, then repeats this for each
 * family into images keyed for the cache. Fitting uses the outline's own bounds, not the font's
 * line height, so tall or sweeping letters are neither cut nor off centre.
 */
#include "ui/editor/panels/font_sample.h"

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <algorithm>

namespace lumetra {

void paintFontSample(QPainter &painter, const QRectF &area, const QString &family, const QString &text,
                     const QColor &color)
{
    QFont font(family);
    font.setPixelSize(int(kSampleSetSize));
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    // Text without an outline, such as spaces, would divide by zero below.
    if (bounds.isEmpty() || area.isEmpty())
        return;
    // Only ever shrinks: a 400 by 50 outline in 196 by 58 gives min(1, 0.49, 1.16) = 0.49.
    const double scale = std::min({1.0, area.width() / bounds.width(), area.height() / bounds.height()});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Applied to the path in reverse: its centre moves to the origin, is scaled there, then goes
    // to the centre of the area.
    painter.translate(area.center());
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(path);
    painter.restore();
}

QString fontSampleKey(const QString &family, const QString &text, const QColor &color, QSize pixels)
{
    return QStringLiteral("%1|%2|%3|%4x%5")
        .arg(family, text)
        .arg(color.rgba(), 8, 16)
        .arg(pixels.width())
        .arg(pixels.height());
}

PreviewCache::Batch fontSamples(const QStringList &families, const QString &text, const QColor &color, QSize pixels,
                                qreal ratio)
{
    PreviewCache::Batch batch;
    if (pixels.isEmpty())
        return batch;
    for (const QString &family : families) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintFontSample(painter, QRectF(QPointF(0, 0), QSizeF(pixels) / ratio), family, text, color);
        // Ended before the image is stored, so the batch gets a finished picture.
        painter.end();
        batch.emplace_back(fontSampleKey(family, text, color, pixels), image);
    }
    return batch;
}

} // namespace lumetra
