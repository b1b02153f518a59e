#include "render/renderer.h"

#include "render_fixtures.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

using namespace lumetra;
using namespace lumetra::test;

namespace {

// Paints the document onto a zoomed surface, as the canvas does.
Image renderZoomed(const LayerList &layers, QSizeF size, double zoom, QSize surface)
{
    QImage pixels = Image::newPixels(surface.width(), surface.height());
    QPainter p(&pixels);
    p.scale(zoom, zoom);
    paintDocument(p, std::nullopt, layers, size);
    p.end();
    return Image(pixels);
}

double normalCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

} // namespace

// Not drawn at all, shadow included, when hidden or fully transparent.
TEST(Renderer, HiddenOrZeroOpacityDrawsNothing)
{
    struct Case {
        bool visible;
        double opacity;
    };
    for (const Case c : {Case{false, 1}, Case{true, 0}, Case{true, -0.5}}) {
        auto layer = imageLayer(solid(10, 10, Qt::red), 20, 20);
        layer->visible = c.visible;
        layer->opacity = c.opacity;
        layer->shadowColor = 0xFF000000;
        EXPECT_TRUE(allTransparent(renderToImage(std::nullopt, {layer}, QSizeF(40, 40))))
            << c.visible << " " << c.opacity;
    }
}

TEST(Renderer, EmptyDocumentIsTransparentAtItsSize)
{
    const Image image = renderToImage(std::nullopt, {}, QSizeF(7, 5));
    EXPECT_EQ(image.size(), QSize(7, 5));
    EXPECT_TRUE(allTransparent(image));
}

// Halves round away from zero, and the half-covered column and row are drawn.
TEST(Renderer, SizeRoundsHalvesUp)
{
    const LayerList layers{imageLayer(solid(40, 40, Qt::blue), 5, 5)};
    const Image big = renderToImage(std::nullopt, layers, QSizeF(10.5, 10.5));
    EXPECT_EQ(big.size(), QSize(11, 11));
    EXPECT_EQ(pixelAt(big, 10, 10), (Px{0, 0, 255, 255}));
    EXPECT_EQ(renderToImage(std::nullopt, layers, QSizeF(10.4, 10.4)).size(), QSize(10, 10));
}

// A layer larger than the document stops at its edges on a bigger canvas surface too.
TEST(Renderer, LayerIsCutAtDocumentEdges)
{
    const LayerList layers{imageLayer(solid(60, 60, Qt::green), 20, 20)};
    const Image canvas = renderZoomed(layers, QSizeF(20, 20), 1, QSize(50, 50));
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(pixelAt(canvas, x, y)[3], (x < 20 && y < 20) ? 255 : 0) << x << "," << y;
}

// Blur 10: the fringe fades like a Gaussian of sigma 10 and is gone beyond 3 × blur. At zoom 2 the
// same fringe is twice as wide in surface pixels.
TEST(Renderer, BlurFringeFadesAndScalesWithZoom)
{
    auto layer = imageLayer(solid(20, 20, Qt::white), 60, 60); // covers 50..70
    layer->adjust.blur = 10;
    const LayerList layers{layer};
    for (double zoom : {1.0, 2.0}) {
        const Image image = renderZoomed(layers, QSizeF(120, 120), zoom, QSize(int(120 * zoom), int(120 * zoom)));
        const int row = int(60 * zoom);
        const double cy = (row + 0.5) / zoom; // pixel centres in document units
        const double across = normalCdf((70 - cy) / 10) - normalCdf((50 - cy) / 10);
        for (int d : {0, 10, 20}) {
            // The surface pixel just left of d document pixels before the edge at 50.
            const int x = int(std::lround((50 - d) * zoom)) - 1;
            const double t = (50 - (x + 0.5) / zoom) / 10;
            const double want = 255 * across * (normalCdf(t + 2) - normalCdf(t));
            EXPECT_NEAR(pixelAt(image, x, row)[3], want, 1.5) << "zoom " << zoom << " d " << d;
        }
        for (int x = 0; x < int(20 * zoom); ++x)
            ASSERT_EQ(pixelAt(image, x, row)[3], 0) << "beyond 3 × blur, zoom " << zoom;
    }
}

// A double mirror is a half turn, shadow included.
TEST(Renderer, FlippedBothWaysEqualsHalfTurn)
{
    auto flipped = imageLayer(noise(21, 14), 30, 25);
    flipped->rotation = 0.3;
    flipped->scale = 1.3;
    flipped->shadowColor = 0x80FF0000;
    flipped->shadowBlur = 4;
    flipped->shadowDx = 6;
    flipped->shadowDy = -4;
    auto turned = std::static_pointer_cast<ImageLayer>(flipped->copy());
    flipped->flipH = flipped->flipV = true;
    turned->rotation += M_PI;
    const Image a = renderToImage(0xFFFFFFFF, {flipped}, QSizeF(60, 50));
    const Image b = renderToImage(0xFFFFFFFF, {turned}, QSizeF(60, 50));
    EXPECT_LE(maxChannelDifference(a, b), 1);
    // And the mirror did something: the unflipped layer differs.
    auto plain = std::static_pointer_cast<ImageLayer>(flipped->copy());
    plain->flipH = plain->flipV = false;
    EXPECT_GT(maxChannelDifference(a, renderToImage(0xFFFFFFFF, {plain}, QSizeF(60, 50))), 50);
}

// Opacity and blend apply to the whole layer; the shadow sits under it, offset in document space,
// tinted and scaled by the opacity, and ignores the blend mode.
TEST(Renderer, ShadowUnderLayerWithOpacityAndBlend)
{
    auto layer = imageLayer(solid(10, 10, QColor(200, 100, 50)), 10, 10); // covers 5..15
    layer->opacity = 0.5;
    layer->blend = BlendMode::multiply;
    layer->shadowColor = 0xFF0000FF;
    layer->shadowBlur = 0;
    layer->shadowDx = 8;
    layer->shadowDy = 0; // shadow covers x 13..23
    const Image image = renderToImage(0xFFFFFFFF, {layer}, QSizeF(30, 20));
    // Shadow only: blue at alpha 0.5 over white.
    const Px shadow = pixelAt(image, 20, 10);
    EXPECT_NEAR(shadow[0], 127.5, 1);
    EXPECT_NEAR(shadow[1], 127.5, 1);
    EXPECT_EQ(shadow[2], 255);
    EXPECT_EQ(shadow[3], 255);
    // Layer only: multiply of white by the colour, at half opacity.
    const Px over = pixelAt(image, 7, 10);
    EXPECT_NEAR(over[0], 255 * 0.5 + 200 * 0.5, 1);
    EXPECT_NEAR(over[1], 255 * 0.5 + 100 * 0.5, 1);
    // Both: the layer multiplies what the shadow left.
    const Px both = pixelAt(image, 14, 10);
    EXPECT_NEAR(both[0], 127.5 * (0.5 + 0.5 * 200 / 255.0), 1.5);
    EXPECT_NEAR(both[2], 255 * (0.5 + 0.5 * 50 / 255.0), 1.5);
}

// The adjustment's colour matrix shows on the rendered layer.
TEST(Renderer, AdjustmentColourMatrixIsApplied)
{
    auto layer = imageLayer(solid(4, 4, QColor(100, 150, 200)), 2, 2);
    layer->adjust.brightness = 0.2; // +30.6 on each channel
    const Image image = renderToImage(std::nullopt, {layer}, QSizeF(4, 4));
    EXPECT_NEAR(pixelAt(image, 1, 1)[0], 130.6, 1);
    EXPECT_NEAR(pixelAt(image, 1, 1)[2], 230.6, 1);
}

// A surface in another pixel format gets the same document (the channel order differs, which
// matters to the colour and luminosity modes and to shadow tints), and keeps what was under it.
TEST(Renderer, OtherSurfaceFormatsMatch)
{
    auto layer = imageLayer(noise(12, 10), 6, 5);
    layer->blend = BlendMode::color;
    layer->shadowColor = 0xFF2040E0;
    layer->shadowDx = 3;
    layer->shadowDy = 2;
    layer->shadowBlur = 0;
    const LayerList layers{layer};
    const OptColor bg = 0xFF80C040;
    const Image expected = renderToImage(bg, layers, QSizeF(14, 12));

    QImage argb(16, 12, QImage::Format_ARGB32_Premultiplied);
    argb.fill(Qt::red);
    {
        QPainter p(&argb);
        paintDocument(p, bg, layers, QSizeF(14, 12));
    }
    const Image got(argb.copy(0, 0, 14, 12));
    EXPECT_LE(maxChannelDifference(got, expected), 1);
    EXPECT_EQ(argb.pixel(15, 5), QColor(Qt::red).rgba()); // outside the document: untouched
}

// An image layer's drop shadow is blurred without bounds: it fades smoothly past the offset
// silhouette on every side, above the layer too, following the Gaussian of sigma shadowBlur / 2.
TEST(Renderer, ImageShadowFadesPastItsSilhouette)
{
    auto layer = imageLayer(solid(100, 200, Qt::white), 150, 200); // covers x 100..200, y 100..300
    layer->shadowColor = 0xFF000000;                                // defaults: blur 12, offset 10, 10
    const Image image = renderToImage(std::nullopt, {layer}, QSizeF(300, 400));
    const double sigma = 6;
    // Right of the layer, along its middle: the shadow's edge at x = 210.
    for (int x = 201; x <= 226; ++x)
        EXPECT_NEAR(pixelAt(image, x, 200)[3], 255 * normalCdf((210 - (x + 0.5)) / sigma), 3) << "x " << x;
    // Above the layer, along its middle: the shadow's top edge at y = 110 reaches past y = 100.
    for (int y = 85; y < 100; ++y)
        EXPECT_NEAR(pixelAt(image, 150, y)[3], 255 * normalCdf((y + 0.5 - 110) / sigma), 3) << "y " << y;
    EXPECT_GT(pixelAt(image, 150, 98)[3], 5);
}

// Values far beyond the editor's ranges neither overflow the size arithmetic nor leave a layer
// out: a layer scaled far past the surface still covers it, a shadow thrown to 1e308 simply
// falls outside, and a huge blur works on the pixels it can reach.
TEST(Renderer, ExtremeValuesStillRenderEveryLayer)
{
    auto huge = imageLayer(solid(2, 2, QColor(200, 40, 40)), 50, 40);
    huge->scale = 1e10;
    huge->adjust.brightness = 0.1; // not a plain copy: goes through a working buffer
    auto exact = imageLayer(solid(100, 80, QColor(200, 40, 40)), 50, 40);
    exact->adjust = huge->adjust;
    EXPECT_LE(maxChannelDifference(renderToImage(std::nullopt, {huge}, QSizeF(100, 80)),
                                   renderToImage(std::nullopt, {exact}, QSizeF(100, 80))),
              1);

    auto thrown = imageLayer(solid(20, 20, Qt::blue), 50, 40);
    thrown->shadowColor = 0xFF000000;
    thrown->shadowDx = 1e308;
    thrown->shadowBlur = 1e9;
    auto plain = std::static_pointer_cast<ImageLayer>(thrown->copy());
    plain->shadowColor.reset();
    EXPECT_EQ(maxChannelDifference(renderToImage(std::nullopt, {thrown}, QSizeF(100, 80)),
                                   renderToImage(std::nullopt, {plain}, QSizeF(100, 80))),
              0);

    auto blurred = imageLayer(solid(100, 80, Qt::white), 50, 40);
    blurred->adjust.blur = 1e6;
    EXPECT_NO_THROW(renderToImage(std::nullopt, {blurred}, QSizeF(100, 80)));
}

// A rendering that cannot be done is an error naming the problem, never an empty image.
TEST(Renderer, ImpossibleSizesAreErrorsNotEmptyImages)
{
    auto layer = imageLayer(solid(4, 4, Qt::red), 2, 2);
    for (const QSizeF size : {QSizeF(70000, 70000), QSizeF(30000, 30000), QSizeF(0, 10), QSizeF(qQNaN(), 5)})
        EXPECT_THROW(renderToImage(std::nullopt, {layer}, size), RenderError) << size.width();
    try {
        renderToImage(std::nullopt, {layer}, QSizeF(30000, 30000));
    } catch (const RenderError &e) {
        EXPECT_NE(std::string(e.what()).find("30000"), std::string::npos) << e.what();
    }
}
