#pragma once
// Small helpers of the text tests: paint a layer centred on a transparent image and look at ink.

#include "models/layers.h"
#include "render/text_painter.h"
#include "services/font_registry.h"

#include <QImage>
#include <QPainter>
#include <QRect>

namespace lumetra::test {

// The layer painted at the centre of a transparent image, under an optional zoom.
inline QImage paintCentred(TextLayer &layer, QSize size = QSize(1600, 1000), double zoom = 1)
{
    registerBundledFonts();
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    painter.scale(zoom, zoom);
    paintText(painter, layer);
    return image;
}

inline int alphaAt(const QImage &image, int x, int y) { return qAlpha(image.pixel(x, y)); }

// Number of pixels whose alpha exceeds a threshold.
inline long inkCount(const QImage &image, int threshold = 0)
{
    long count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > threshold;
    return count;
}

// Bounds of the pixels whose alpha exceeds a threshold; empty when there are none.
inline QRect inkBounds(const QImage &image, int threshold = 0)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > threshold)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace lumetra::test
