// OpaqueBlend's shortcut for multiply and screen onto an opaque picture, against the compositor's
// rows that a full render uses: the canvas shows one or the other depending on the road it took.

#include "render/compositor.h"
#include "render/opaque_blend.h"

#include "models/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace lumetra;

namespace {

void setPixel(QImage &image, int x, int y, int r, int g, int b, int a)
{
    uchar *p = image.scanLine(y) + x * 4;
    p[0] = uchar(r);
    p[1] = uchar(g);
    p[2] = uchar(b);
    p[3] = uchar(a);
}

// A layer's pixels, premultiplied: the first row holds the edges (transparent, opaque extremes,
// channels at their alpha, the faintest alpha), the rest random alphas with colours up to them.
QImage layerPixels(int w, int h)
{
    QImage image(w, h, Image::kFormat);
    std::mt19937 rng(11);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int a = int(rng() % 256);
            setPixel(image, x, y, int(rng() % (a + 1)), int(rng() % (a + 1)), int(rng() % (a + 1)), a);
        }
    const int edges[][4] = {{0, 0, 0, 0},      {255, 255, 255, 255}, {0, 0, 0, 255},  {255, 0, 128, 255},
                            {90, 90, 0, 90},   {200, 3, 200, 200},   {1, 0, 1, 1},    {0, 1, 0, 1},
                            {128, 64, 255, 255}, {40, 10, 5, 60}};
    for (int i = 0; i < std::min(w, int(std::size(edges))); ++i)
        setPixel(image, i, 0, edges[i][0], edges[i][1], edges[i][2], edges[i][3]);
    return image;
}

// An opaque picture with its extremes in the first row.
QImage opaquePicture(int w, int h)
{
    QImage image(w, h, Image::kFormat);
    std::mt19937 rng(5);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            setPixel(image, x, y, int(rng() % 256), int(rng() % 256), int(rng() % 256), 255);
    for (int x = 0; x < w; ++x) {
        const int v = x % 2 ? 255 : 0;
        setPixel(image, x, 0, v, 255 - v, v, 255);
    }
    return image;
}

int largestDifference(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() * 4; ++x)
            worst = std::max(worst, std::abs(a.constScanLine(y)[x] - b.constScanLine(y)[x]));
    return worst;
}

// Every mode it covers at every opacity, placed inside, across the edges and beyond the picture:
// within one level of the compositor's exact blend, and nothing changed outside the layer.
TEST(OpaqueBlend, MatchesTheCompositorOnAnOpaquePicture)
{
    const QImage layer = layerPixels(37, 23);
    const QImage under = opaquePicture(48, 30);
    for (BlendMode mode : {BlendMode::multiply, BlendMode::screen})
        for (double opacity : {1.0, 0.6, 0.25, 0.0, 1.5})
            for (QPoint at : {QPoint(0, 0), QPoint(4, 3), QPoint(-9, -5), QPoint(20, 14), QPoint(60, 0)}) {
                QImage exact = under.copy(), shortcut = under.copy();
                composite(exact, layer, at, compositeOpFor(mode), opacity);
                const OpaqueBlend terms = OpaqueBlend::of(layer, at, mode, opacity);
                ASSERT_FALSE(terms.isNull());
                terms.apply(shortcut);
                EXPECT_LE(largestDifference(shortcut, exact), 1)
                    << blendLabel(mode, false).toStdString() << " opacity " << opacity << " at " << at.x() << "," << at.y();
            }
}

TEST(OpaqueBlend, OnlyForMultiplyAndScreen)
{
    const QImage layer = layerPixels(4, 4);
    for (BlendMode mode : blendModes()) {
        const bool affine = mode == BlendMode::multiply || mode == BlendMode::screen;
        EXPECT_EQ(OpaqueBlend::of(layer, QPoint(0, 0), mode, 1).isNull(), !affine) << blendLabel(mode, false).toStdString();
    }
    EXPECT_TRUE(OpaqueBlend::of(QImage(), QPoint(0, 0), BlendMode::multiply, 1).isNull());
}

} // namespace
