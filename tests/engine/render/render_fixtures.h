/*
 * Builds images and layers with known pixels and reads results back as raw bytes, so that tests
 * can compare them exactly or within a few levels.
 */
#pragma once
// Small layers and pixel readers shared by the renderer and raster tests.

#include "models/image.h"
#include "models/layers.h"

#include <QImage>
#include <array>
#include <memory>
#include <random>

namespace lumetra::test {

using Px = std::array<int, 4>; // premultiplied R, G, B, A bytes

// x and y aren't checked and must lie inside the image; the offset assumes four bytes per pixel.
inline Px pixelAt(const Image &image, int x, int y)
{
    const uchar *p = image.qimage().constScanLine(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline Image solid(int w, int h, QColor color)
{
    QImage pixels(w, h, Image::kFormat);
    pixels.fill(color);
    return Image(pixels);
}

// Opaque random pixels: no symmetry, so any misplacement shows.
inline Image noise(int w, int h, unsigned seed = 7)
{
    QImage pixels(w, h, Image::kFormat);
    std::mt19937 rng(seed);
    // Opaque pixels are the same premultiplied or not, so qRgba values can be stored directly.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.setPixel(x, y, qRgba(int(rng() % 256), int(rng() % 256), int(rng() % 256), 255));
    return Image(pixels);
}

inline std::shared_ptr<ImageLayer> imageLayer(Image image, double x, double y)
{
    // x and y place the layer's centre: a 10 × 10 image at (10, 10) covers 5..15.
    auto layer = std::make_shared<ImageLayer>(1, std::move(image), QStringLiteral("layer"));
    layer->x = x;
    layer->y = y;
    return layer;
}

// Zero alpha alone is not enough: colour left under it fails too.
inline bool allTransparent(const Image &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (pixelAt(image, x, y) != Px{0, 0, 0, 0})
                return false;
    return true;
}

// Walks a's size only, so b must be at least as large, and an empty a gives 0; compare sizes first
// where they could differ.
inline int maxChannelDifference(const Image &a, const Image &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Px p = pixelAt(a, x, y), q = pixelAt(b, x, y);
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(p[size_t(c)] - q[size_t(c)]));
        }
    return worst;
}

} // namespace lumetra::test
