#include "render/flood_fill.h"
#include "render/mask_trace.h"
#include "render/wand.h"

#include <QPainter>
#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>

using namespace lumetra;

namespace {

// The path filled without anti-aliasing, as a mask.
FillMask rasterise(const QPainterPath &path, int width, int height, Qt::FillRule rule)
{
    QImage out(width, height, QImage::Format_Grayscale8);
    out.fill(0);
    QPainterPath filled = path;
    filled.setFillRule(rule);
    QPainter painter(&out);
    painter.fillPath(filled, Qt::white);
    painter.end();
    FillMask mask(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask[size_t(y) * width + x] = out.constScanLine(y)[x] ? 1 : 0;
    return mask;
}

// A picture of two colours in random pixels, with holes, islands and diagonal contacts everywhere.
Image noisyPicture(int width, int height, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage pixels(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.setPixelColor(x, y, random.bounded(100) < 62 ? QColor(200, 40, 40) : QColor(20, 20, 220));
    return Image(pixels);
}

} // namespace

TEST(TraceMask, FilledOutlineEqualsANoisyMaskExactly)
{
    for (quint32 seed : {1u, 2u, 3u}) {
        const Image picture = noisyPicture(97, 61, seed);
        const FillMask mask = floodMask(picture.rgbaBytes(), 97, 61, 48, 30, 0.05);
        const QPainterPath outline = traceMask(mask, 97, 61);
        EXPECT_EQ(rasterise(outline, 97, 61, Qt::WindingFill), mask) << "seed " << seed;
        EXPECT_EQ(rasterise(outline, 97, 61, Qt::OddEvenFill), mask) << "seed " << seed;
    }
}

TEST(TraceMask, PixelsTouchingAtACornerAndHolesKeepTheirShape)
{
    // A checkerboard (every inside pixel meets others only at corners), a ring with a hole, edges.
    const int w = 6, h = 5;
    const FillMask mask{1, 0, 1, 0, 1, 1, //
                        0, 1, 0, 1, 1, 1, //
                        1, 0, 1, 0, 1, 0, //
                        0, 0, 0, 0, 1, 1, //
                        1, 1, 1, 1, 1, 1};
    EXPECT_EQ(rasterise(traceMask(mask, w, h), w, h, Qt::WindingFill), mask);
    EXPECT_TRUE(traceMask(FillMask(size_t(w) * h, 0), w, h).isEmpty());
    const FillMask full(size_t(w) * h, 1);
    const QPainterPath outline = traceMask(full, w, h);
    EXPECT_EQ(outline.elementCount(), 5); // four corners and the closing point
    EXPECT_EQ(outline.boundingRect(), QRectF(0, 0, w, h));
}

TEST(MagicWand, OutlineFollowsTheLayersPlacement)
{
    // Left half white, right half black; the wand takes the white half.
    QImage pixels(20, 10, QImage::Format_RGBA8888_Premultiplied);
    pixels.fill(Qt::black);
    QPainter(&pixels).fillRect(0, 0, 10, 10, Qt::white);
    ImageLayer layer(1, Image(pixels), QStringLiteral("l"), {}, 2, 100, 50);
    layer.rotation = M_PI / 2;

    for (bool flip : {false, true}) {
        layer.flipH = flip;
        const QPainterPath outline = magicWand(layer, QPointF(3.5, 4.5), 0.1);
        // The white half in local space: the left half, or the right one when mirrored.
        const double side = flip ? 1 : -1;
        EXPECT_TRUE(outline.contains(layer.toDoc(QPointF(5 * side, 0))));
        EXPECT_FALSE(outline.contains(layer.toDoc(QPointF(-5 * side, 0))));
        const QRectF expected = QRectF(layer.toDoc(QPointF(0, -5)), layer.toDoc(QPointF(10 * side, 5))).normalized();
        const QRectF bounds = outline.boundingRect();
        EXPECT_NEAR(bounds.left(), expected.left(), 1e-6);
        EXPECT_NEAR(bounds.top(), expected.top(), 1e-6);
        EXPECT_NEAR(bounds.right(), expected.right(), 1e-6);
        EXPECT_NEAR(bounds.bottom(), expected.bottom(), 1e-6);
    }
    EXPECT_TRUE(magicWand(layer, QPointF(-1, 5), 0.1).isEmpty());
    EXPECT_TRUE(magicWand(layer, QPointF(20, 0), 0.1).isEmpty());
}

TEST(MagicWand, RegionOnANoisyLayerMatchesTheFloodMask)
{
    const Image picture = noisyPicture(120, 80, 7);
    ImageLayer layer(1, picture, QStringLiteral("l"), {}, 1, 60, 40); // top-left at the document origin
    const QPainterPath outline = magicWand(layer, QPointF(60.3, 40.8), 0.05);
    EXPECT_EQ(rasterise(outline, 120, 80, Qt::WindingFill), floodMask(picture.rgbaBytes(), 120, 80, 60, 40, 0.05));
}
