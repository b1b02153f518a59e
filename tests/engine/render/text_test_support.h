#pragma once
// Small helpers of the text tests: paint a layer centred on a transparent image and look at ink.

#include "models/layers.h"
#include "render/renderer.h"
#include "render/text/text_painter.h"
#include "resources/font_registry.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <memory>

namespace lumetra::test {

// The layer measured, then rendered through the document renderer at the centre of a transparent
// image, under an optional zoom and then moved by shift device pixels: its opacity and blend mode
// apply as in a document.
inline QImage paintCentred(TextLayer &layer, QSize size = QSize(1600, 1000), double zoom = 1, QPointF shift = {})
{
    registerBundledFonts();
    layer.layoutSize = measureText(layer);
    auto placed = std::make_shared<TextLayer>(layer);
    placed->x = size.width() / (2.0 * zoom);
    placed->y = size.height() / (2.0 * zoom);
    placed->rotation = 0;
    placed->scale = 1;
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(shift);
    painter.scale(zoom, zoom);
    paintDocument(painter, std::nullopt, {placed}, QSizeF(size) / zoom);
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
