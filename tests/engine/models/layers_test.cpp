#include "models/blend_modes.h"
#include "models/layers.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <numbers>

using namespace lumetra;

namespace {

Image solidImage(int w, int h, QColor color = Qt::red)
{
    QImage pixels = Image::newPixels(w, h);
    pixels.fill(color);
    return Image(pixels);
}

void expectPointNear(QPointF actual, QPointF expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

// A 200 × 100 picture at scale 2 is 400 × 200, and the quarter turn makes it 200 wide and 400
// high. Around (500, 400) it covers x from 400 to 600 and y from 200 to 600, with the picture's
// top left corner at the top right, (600, 200).
ImageLayer rotatedLayer()
{
    ImageLayer layer(1, solidImage(200, 100), QStringLiteral("photo"));
    layer.x = 500;
    layer.y = 400;
    layer.scale = 2;
    layer.rotation = std::numbers::pi / 2;
    return layer;
}

} // namespace

TEST(Layers, CornersAndBoundsFollowScaleAndRotation)
{
    const ImageLayer layer = rotatedLayer();
    const auto c = layer.corners();
    expectPointNear(c[0], {600, 200});
    expectPointNear(c[1], {600, 600});
    expectPointNear(c[2], {400, 600});
    expectPointNear(c[3], {400, 200});
    const QRectF b = layer.docBounds();
    EXPECT_NEAR(b.left(), 400, 1e-9);
    EXPECT_NEAR(b.top(), 200, 1e-9);
    EXPECT_NEAR(b.right(), 600, 1e-9);
    EXPECT_NEAR(b.bottom(), 600, 1e-9);
}

TEST(Layers, ToPixelAndDocToPixelsAgree)
{
    ImageLayer layer = rotatedLayer();
    expectPointNear(layer.toPixel({600, 200}), {0, 0});
    expectPointNear(layer.toPixel({500, 400}), {100, 50});
    expectPointNear(layer.docToPixels().map(QPointF(600, 200)), {0, 0});
    // The mirror acts on pixels across the picture's width: the document point that gave x = 0 now
    // gives 200 - 0 = 200, and the layer's place in the document does not change.
    layer.flipH = true;
    expectPointNear(layer.toPixel({600, 200}), {200, 0});
    layer.flipV = true;
    layer.rotation = 0.7;
    for (QPointF p : {QPointF(12, 34), QPointF(-50, 800), QPointF(500, 400)})
        expectPointNear(layer.docToPixels().map(p), layer.toPixel(p));
}

TEST(Layers, ToLocalInvertsToDoc)
{
    ImageLayer layer(1, solidImage(10, 10), QStringLiteral("a"));
    layer.x = -13.5;
    layer.y = 99;
    layer.scale = 0.37;
    layer.rotation = -2.1;
    for (QPointF p : {QPointF(0, 0), QPointF(3, -7), QPointF(1e4, 2e3)})
        expectPointNear(layer.toLocal(layer.toDoc(p)), p);
}

TEST(Layers, NewTextLayerIsTinyUntilPainted)
{
    TextLayer text(3, QStringLiteral("Texte"), QStringLiteral("Bonjour"), 100, 50);
    // Until a layout has been measured the size is a 10 × 10 placeholder around the centre (100,
    // 50), hence a left edge of 100 - 5 = 95 and a top of 50 - 5 = 45.
    EXPECT_EQ(text.layoutSize, QSizeF(10, 10));
    EXPECT_EQ(text.docBounds(), QRectF(95, 45, 10, 10));
    EXPECT_EQ(text.font, QStringLiteral("Great Vibes"));
    EXPECT_EQ(text.scale, 1);
}

TEST(Layers, RightToLeftDetection)
{
    struct Case {
        const char *text;
        bool rtl;
    };
    // One right-to-left letter amid Latin text is enough. U+058F and U+FEFD lie just outside the
    // ranges that count and pin their limits; an empty text is left-to-right.
    const Case cases[] = {
        {"Hello 123", false},
        {"Hello \u0628 world", true},   // one Arabic letter
        {"\u05D0", true},               // Hebrew
        {"\uFB1D", true},               // first presentation form
        {"\uFEFC", true},               // last presentation form
        {"\uFEFD", false},
        {"\u058F", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isRtlText(QString::fromUtf8(c.text)), c.rtl) << c.text;
}

TEST(Layers, ExactCopiesShareOnlyTheImage)
{
    ImageLayer image = rotatedLayer();
    image.adjust.hue = 12;
    image.shadowColor = 0x80000000;
    image.blend = BlendMode::screen;
    const auto copy = image.copy();
    EXPECT_TRUE(copy->sameAs(image));
    copy->asImage()->adjust.hue = 0;
    EXPECT_EQ(image.adjust.hue, 12);
    // For an Image, sameAs tells whether the pixels are shared; for a layer, as above, it compares
    // the settings.
    EXPECT_TRUE(copy->asImage()->image.sameAs(image.image));

    TextLayer text(4, QStringLiteral("t"), QStringLiteral("abc"));
    text.shadows = {{0xFF00FF00, 1, 2, 3}};
    text.boxColor = 0xFF123456;
    text.layoutSize = {300, 80};
    const auto textCopy = text.copy();
    EXPECT_TRUE(textCopy->sameAs(text));
    textCopy->asText()->shadows[0].blur = 9;
    EXPECT_EQ(text.shadows[0].blur, 3);
    // The shadow list belongs to each copy, and sameAs looks inside it: one changed blur is enough
    // to make the layers differ.
    EXPECT_FALSE(textCopy->sameAs(text));
}

TEST(Layers, CopyBaseLeavesIdentityAndNameAlone)
{
    ImageLayer from = rotatedLayer();
    from.opacity = 0.3;
    from.visible = false;
    TextLayer to(9, QStringLiteral("other"), QStringLiteral("x"));
    // The source is an image layer and the target a text layer: only what both kinds have in
    // common is carried over.
    from.copyBase(to);
    EXPECT_EQ(to.id, 9);
    EXPECT_EQ(to.name, QStringLiteral("other"));
    EXPECT_EQ(to.x, 500);
    EXPECT_EQ(to.rotation, from.rotation);
    EXPECT_EQ(to.opacity, 0.3);
    EXPECT_FALSE(to.visible);
}

TEST(BlendModes, OurThirteenKeysThenTheW3COnesAndUnknownIsNormal)
{
    const auto &modes = blendModes();
    ASSERT_EQ(modes.size(), 16u);
    EXPECT_EQ(modes[13], BlendMode::exclusion);
    EXPECT_EQ(modes[15], BlendMode::saturation);
    EXPECT_EQ(blendLabel(BlendMode::hue, true), QStringLiteral("Teinte"));
    EXPECT_EQ(blendKey(modes[6]), QStringLiteral("Densité couleur -"));
    EXPECT_EQ(modes[6], BlendMode::colorDodge);
    EXPECT_EQ(blendLabel(modes[7], false), QStringLiteral("Color burn"));
    EXPECT_EQ(modes[12], BlendMode::luminosity);
    // The Porter-Duff operators are kept and drawn, not offered.
    EXPECT_FALSE(isOffered(BlendMode::destinationIn));
    // Each mode must come back from both its key and its operator name. Two modes with the same
    // key or name would fail here, since the lookup can return only one of them.
    for (BlendMode mode : allBlendModes()) {
        EXPECT_EQ(blendModeFromKey(blendKey(mode)), mode);
        EXPECT_EQ(blendModeFromCompositeOp(compositeOpName(mode)), mode);
    }
    EXPECT_EQ(compositeOpName(BlendMode::destinationAtop), QStringLiteral("svg:dst-atop"));
    EXPECT_EQ(blendModeFromCompositeOp(QStringLiteral("krita:grain_merge")), std::nullopt);
    EXPECT_EQ(blendModeFromKey(QStringLiteral("nimporte")), std::nullopt);
    EXPECT_EQ(blendModeOrNormal(QStringLiteral("nimporte")), BlendMode::normal);
    EXPECT_EQ(blendLabel(BlendMode::multiply, false), QStringLiteral("Multiply"));
    EXPECT_EQ(blendLabel(BlendMode::multiply, true), QStringLiteral("Produit"));
}
