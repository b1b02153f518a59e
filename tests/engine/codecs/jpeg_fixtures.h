#pragma once
// Pictures for the JPEG decoding tests: quadrants of different colours (a turn or a mirror shows),
// their JPEG bytes, and how far apart two decodes are.

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <cstdlib>
#include <gtest/gtest.h>

namespace lumetra::test {

// Inverted, the colours differ from the plain ones, so it shows which of two pictures was taken.
inline QImage quadrants(QSize size, bool inverted = false)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    const int w = size.width() / 2, h = size.height() / 2;
    p.fillRect(0, 0, w, h, QColor(220, 30, 30));
    p.fillRect(w, 0, size.width() - w, h, QColor(30, 200, 40));
    p.fillRect(0, h, w, size.height() - h, QColor(30, 40, 220));
    p.fillRect(w, h, size.width() - w, size.height() - h, QColor(240, 220, 40));
    p.end();
    if (inverted)
        image.invertPixels();
    return image;
}

inline QByteArray jpeg(const QImage &image, int quality = 95)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// Mean of the per-channel differences, 0..255.
inline double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

} // namespace lumetra::test
