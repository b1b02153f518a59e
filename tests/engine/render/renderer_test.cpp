#include "render/renderer.h"

#include "render_fixtures.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

using namespace lumetra;
using namespace lumetra::testing;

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

TEST(Renderer, UnknownBlendKeyDrawsAsNormal)
{
    auto unknown = imageLayer(noise(10, 10), 5, 5);
    unknown->opacity = 0.6;
    unknown->blend = QStringLiteral("Pas un mode");
    auto normal = std::static_pointer_cast<ImageLayer>(unknown->copy());
    normal->blend = QStringLiteral("Normal");
    auto multiply = std::static_pointer_cast<ImageLayer>(unknown->copy());
    multiply->blend = QStringLiteral("Produit");
    const OptColor bg = 0xFF3080C0;
    const Image u = renderToImage(bg, {unknown}, QSizeF(10, 10));
    EXPECT_EQ(maxChannelDifference(u, renderToImage(bg, {normal}, QSizeF(10, 10))), 0);
    EXPECT_GT(maxChannelDifference(u, renderToImage(bg, {multiply}, QSizeF(10, 10))), 20);
}

// Opacity and blend apply to the whole layer; the shadow sits under it, offset in document space,
// tinted and scaled by the opacity, and ignores the blend mode.
TEST(Renderer, ShadowUnderLayerWithOpacityAndBlend)
{
    auto layer = imageLayer(solid(10, 10, QColor(200, 100, 50)), 10, 10); // covers 5..15
    layer->opacity = 0.5;
    layer->blend = QStringLiteral("Produit");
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
    layer->blend = QStringLiteral("Couleur");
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
