/*
 * Checks the helpers that convert, measure, sample and edit pixels, on small images whose results
 * can be worked out by hand or compared with a full render. Stored pixels are compared as
 * premultiplied bytes, while pickColor is held to straight colour. The drawing and merging tests
 * go from document coordinates to image pixels through the layer's placement. Each test builds its
 * own layers, so none depends on another having run.
 */
#include "render/raster.h"

#include "render/renderer.h"
#include "render_fixtures.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

using namespace lumetra;
using namespace lumetra::test;

TEST(Raster, RgbaRoundTripAndSizeCheck)
{
    QImage translucent(5, 3, Image::kFormat);
    translucent.fill(QColor(200, 40, 90, 77));
    // setPixel stores the value as given, so it must be premultiplied first; stored raw, green 250
    // would exceed its alpha of 200.
    translucent.setPixel(2, 1, qPremultiply(qRgba(10, 250, 30, 200)));
    const Image image(translucent);
    const RgbaBuffer bytes = rgba(image);
    ASSERT_EQ(bytes.size(), 5 * 3 * 4);
    const Image back = fromRgba(bytes, 5, 3);
    ASSERT_EQ(back.size(), image.size());
    EXPECT_EQ(maxChannelDifference(back, image), 0);
    // The buffer holds 60 bytes and 4 × 3 pixels need 48: a length that doesn't match gives a null
    // image, not a partial read.
    EXPECT_TRUE(fromRgba(bytes, 4, 3).isNull());
}

TEST(Raster, BlankImageKeepsTranslucency)
{
    const Image red = blankImage(4, 3, argb(128, 255, 0, 0));
    ASSERT_EQ(red.size(), QSize(4, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixelAt(red, x, y), (Px{128, 0, 0, 128}));
    EXPECT_TRUE(allTransparent(blankImage(4, 3, std::nullopt)));
}

TEST(Raster, OpaqueBoundsCountsAlphaAboveEight)
{
    struct Case {
        int alpha;
        std::optional<QRect> bounds;
    };
    // Alpha 9 is the faintest that counts; with no such pixel the result is nullopt rather than an
    // empty rectangle.
    for (const Case c : {Case{9, QRect(5, 7, 1, 1)}, Case{8, std::nullopt}, Case{0, std::nullopt}}) {
        QImage pixels = Image::newPixels(12, 10);
        pixels.setPixel(5, 7, qRgba(0, 0, 0, c.alpha));
        EXPECT_EQ(opaqueBounds(Image(pixels)), c.bounds) << c.alpha;
    }
    QImage two = Image::newPixels(12, 10);
    two.setPixel(9, 1, qRgba(0, 0, 0, 255));
    two.setPixel(2, 8, qRgba(0, 0, 0, 30));
    // Left and bottom come from one pixel, right and top from the other. QRect's two-point form
    // includes both corners, so the box is 8 × 8.
    EXPECT_EQ(opaqueBounds(Image(two)), QRect(QPoint(2, 1), QPoint(9, 8)));
}

TEST(Raster, PickColorOutsideTheDocumentIsNone)
{
    const LayerList layers{imageLayer(solid(20, 20, Qt::red), 10, 10)};
    // The far edges are exclusive, so 20 is already outside a width of 20. Truncating −0.1 would
    // wrongly give column 0.
    for (QPointF p : {QPointF(20, 5), QPointF(-0.1, 5), QPointF(5, -1), QPointF(5, 20), QPointF(NAN, 1)})
        EXPECT_FALSE(pickColor(QSizeF(20, 20), std::nullopt, layers, p)) << p.x() << "," << p.y();
    // Inside an empty document the answer is a transparent colour, distinct from the nullopt given
    // outside.
    EXPECT_EQ(pickColor(QSizeF(20, 20), std::nullopt, {}, QPointF(3, 3)), Color(0));
}

// The pixel under the point, floored, matches the full rendering of the same document (blur,
// blend, opacity and shadow included), un-premultiplied.
TEST(Raster, PickColorMatchesTheRenderedPixel)
{
    auto base = imageLayer(noise(30, 20), 15, 10);
    auto top = imageLayer(noise(16, 16, 3), 18, 9);
    top->adjust.blur = 3;
    top->opacity = 0.7;
    top->blend = BlendMode::overlay;
    top->shadowColor = 0xC0000000;
    top->shadowBlur = 5;
    top->rotation = 0.4;
    base->opacity = 0.5; // the document is translucent everywhere
    const LayerList layers{base, top};
    const QSizeF size(30, 20);
    const Image full = renderToImage(std::nullopt, layers, size);
    for (QPointF p : {QPointF(10.9, 3.2), QPointF(0, 0), QPointF(29.5, 19.99), QPointF(17.2, 8.7)}) {
        const auto picked = pickColor(size, std::nullopt, layers, p);
        ASSERT_TRUE(picked);
        const Px px = pixelAt(full, int(p.x()), int(p.y()));
        ASSERT_GT(px[3], 0);
        EXPECT_NEAR(alphaOf(*picked), px[3], 1);
        // Dividing by an alpha as low as about 128 doubles a rounding error of one stored level,
        // hence the wider tolerance than for alpha.
        EXPECT_NEAR(redOf(*picked), px[0] * 255.0 / px[3], 2.5) << p.x() << "," << p.y();
        EXPECT_NEAR(greenOf(*picked), px[1] * 255.0 / px[3], 2.5);
        EXPECT_NEAR(blueOf(*picked), px[2] * 255.0 / px[3], 2.5);
    }
}

// A translucent document shows its colour, not a colour darkened by the alpha.
TEST(Raster, PickColorIsUnpremultiplied)
{
    auto layer = imageLayer(solid(10, 10, QColor(200, 100, 50)), 5, 5);
    layer->opacity = 0.5;
    const auto c = pickColor(QSizeF(10, 10), std::nullopt, {layer}, QPointF(4, 4));
    ASSERT_TRUE(c);
    EXPECT_NEAR(alphaOf(*c), 128, 1);
    // At half opacity red 200 is stored as about 100, which is what a premultiplied answer would
    // show.
    EXPECT_NEAR(redOf(*c), 200, 2);
    EXPECT_NEAR(greenOf(*c), 100, 2);
    EXPECT_NEAR(blueOf(*c), 50, 2);
}

TEST(Raster, MergeInsideTakesNewPixelsOnlyInsideThePath)
{
    auto layer = imageLayer(solid(20, 10, Qt::red), 50, 50); // pixels cover 40..60 × 45..55
    layer->scale = 2;                                        // now 30..70 × 40..60
    const Image blue = solid(20, 10, Qt::blue);

    QPainterPath away;
    away.addRect(0, 0, 10, 10);
    EXPECT_EQ(maxChannelDifference(mergeInside(*layer, blue, away), layer->image), 0);

    QPainterPath left; // document x 30..50 is the left half of the image
    left.addRect(0, 0, 50, 100);
    const Image merged = mergeInside(*layer, blue, left);
    ASSERT_EQ(merged.size(), QSize(20, 10));
    // The path's edge at document x 50 falls on image column (50 − 30) / 2 = 10, so columns 2 and
    // 8 turn blue and 12 stays red.
    EXPECT_EQ(pixelAt(merged, 2, 5), (Px{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(merged, 8, 5), (Px{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(merged, 12, 5), (Px{255, 0, 0, 255}));
}

// A dot drawn at a document position lands on the layer pixel under that position, whatever the
// layer's rotation, scale and mirror; the image keeps its size and the rest stays.
TEST(Raster, DrawOnLayerFollowsThePlacement)
{
    struct Case {
        double rotation, scale;
        bool flipH;
    };
    for (const Case c : {Case{0, 1, false}, Case{M_PI / 2, 2, false}, Case{0.7, 0.5, true}}) {
        auto layer = imageLayer(solid(40, 30, Qt::white), 100, 80);
        layer->rotation = c.rotation;
        layer->scale = c.scale;
        layer->flipH = c.flipH;
        // The mirror turns local x 8 into −8, so every case aims at the same pixel: 20 − 8 = 12
        // across, 15 + 5 = 20 down.
        const QPointF doc = layer->toDoc(QPointF(c.flipH ? 8 : -8, 5)); // local (±8, 5)
        const QPointF expected = layer->toPixel(doc);
        const Image out = drawOnLayer(*layer, [&](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            // The painter takes document units, so the radius is scaled. At 1.5 image pixels it
            // exceeds √2 and covers all four pixels meeting at (12, 20), so the check holds even
            // if rounding leaves expected.x() just under 12.
            p.drawEllipse(doc, 1.5 * c.scale, 1.5 * c.scale); // 1.5 image pixels
        });
        ASSERT_EQ(out.size(), QSize(40, 30));
        EXPECT_EQ(pixelAt(out, int(expected.x()), int(expected.y())), (Px{0, 0, 0, 255}))
            << c.rotation << " " << c.scale;
        EXPECT_NEAR(expected.x(), 12, 1e-9); // local (−8, 5) is pixel (12, 20)
        EXPECT_NEAR(expected.y(), 20, 1e-9);
        EXPECT_EQ(pixelAt(out, 30, 5), (Px{255, 255, 255, 255}));
        EXPECT_EQ(pixelAt(layer->image, int(expected.x()), int(expected.y())), (Px{255, 255, 255, 255}));
    }
}

TEST(Raster, DrawOnLayerHonoursTheClipAndNeverGrows)
{
    auto layer = imageLayer(solid(10, 10, Qt::white), 5, 5);
    QPainterPath clip;
    clip.addRect(0, 0, 5, 10);
    // The layer covers 0..10 both ways at scale 1, so document and pixel coordinates agree and the
    // clip keeps columns 0 to 4. The fill overshoots every side to show that the image keeps its
    // size.
    const Image out = drawOnLayer(
        *layer, [](QPainter &p) { p.fillRect(QRectF(-50, -50, 200, 200), Qt::black); }, clip);
    ASSERT_EQ(out.size(), QSize(10, 10));
    EXPECT_EQ(pixelAt(out, 2, 5), (Px{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(out, 7, 5), (Px{255, 255, 255, 255}));
}
