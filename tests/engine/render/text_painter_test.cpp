// Pixels painted by the text painter: gradient, box, passes, shadows, layer opacity and zoom.

#include "models/text_presets.h"
#include "render/renderer.h"
#include "text_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lumetra {
namespace {

using test::alphaAt;
using test::inkBounds;
using test::inkCount;
using test::paintCentred;

// Throws when no preset has that name, so a renamed preset fails the test that asks for it instead
// of quietly painting an unstyled layer.
const TextPreset &presetNamed(const QString &name)
{
    for (const TextPreset &preset : textPresets())
        if (preset.name == name)
            return preset;
    throw std::runtime_error("no such preset");
}

// One line and three lines of the same word must both run from full red to full blue. A gradient
// restarted on every line would pass for the first text and fail for the second.
TEST(TextPainter, GradientRunsFromTopToBottomOfTheBlockWhateverTheLines)
{
    for (const QString &text : {QStringLiteral("HIH"), QStringLiteral("HIH\nHIH\nHIH")}) {
        TextLayer layer(1, QStringLiteral("g"), text);
        layer.font = QStringLiteral("Arial");
        layer.color = 0xFFFF0000;
        layer.color2 = 0xFF0000FF;
        const QImage image = paintCentred(layer);
        // Read only after paintCentred, which writes the measured size into the layer and puts the
        // block's centre at the image's centre. With 1000 rows, the block starts half its height
        // above row 500.
        const double top = image.height() / 2.0 - layer.layoutSize.height() / 2;
        const double height = layer.layoutSize.height();
        // Every opaque pixel carries the gradient's colour at its height in the block.
        int checked = 0;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3) {
                const QRgb pixel = image.pixel(x, y);
                // Edge pixels are skipped: in a premultiplied image their channels are scaled down
                // by coverage and no longer show the gradient's colour.
                if (qAlpha(pixel) < 255)
                    continue;
                // The colour is taken at the pixel's centre, hence the half. For a block 100 high
                // starting at 450, row 474 gives t = 24.5 / 100 = 0.245, so red is about 192.5 and
                // blue about 62.5.
                const double t = (y + 0.5 - top) / height;
                EXPECT_NEAR(qRed(pixel), 255 * (1 - t), 4) << text.toStdString() << " y " << y;
                EXPECT_NEAR(qBlue(pixel), 255 * t, 4) << text.toStdString() << " y " << y;
                ++checked;
            }
        // Without this, a blank picture would pass, since the loop would have compared nothing.
        EXPECT_GT(checked, 100);
        // The ink reaches from near the top colour to near the bottom colour.
        const QRect ink = inkBounds(image, 254);
        // Capitals fill neither the top nor the bottom of their line, so the limits are loose.
        // They still make sure that the colours compared above came from both ends of the gradient
        // and not from a narrow band.
        EXPECT_LT((ink.top() - top) / height, 0.3);
        EXPECT_GT((ink.bottom() - top) / height, 0.6);
    }
}

// With no glyphs there is no shape to outline or to cast a shadow, so those settings must leave no
// ink at all, while a box is still painted at the measured size.
TEST(TextPainter, EmptyTextPaintsOnlyItsBox)
{
    TextLayer bare(1, QStringLiteral("e"), QString());
    bare.outlineWidth = 5;
    bare.shadows = {{0xFF000000, 4, 4, 10}};
    EXPECT_EQ(inkCount(paintCentred(bare)), 0);

    TextLayer boxed(1, QStringLiteral("e"), QString());
    boxed.boxColor = 0xFF00FF00;
    // Square corners, so that the loop below can expect plain green right into the corners of the
    // box.
    boxed.boxRadius = 0;
    const QImage image = paintCentred(boxed);
    const QRect ink = inkBounds(image);
    EXPECT_NEAR(ink.width(), boxed.layoutSize.width(), 2);
    EXPECT_NEAR(ink.height(), boxed.layoutSize.height(), 2);
    // Starts one pixel inside the bounds, because the box's edges may fall between pixels and
    // leave the outermost rows and columns only partly covered.
    for (int y = ink.top() + 1; y < ink.bottom(); y += 4)
        for (int x = ink.left() + 1; x < ink.right(); x += 4)
            ASSERT_EQ(image.pixel(x, y), qRgba(0, 255, 0, 255)) << x << "," << y;
}

// The same word is painted with a plain and a glowing preset, and the plain picture's bounds tell
// where to look for light that can't come from the plain letters.
TEST(TextPainter, GlowPresetLightsPixelsAroundTheGlyphs)
{
    TextLayer plain(1, QStringLiteral("p"), QStringLiteral("Néon"));
    TextLayer neon(1, QStringLiteral("p"), QStringLiteral("Néon"));
    applyTextPreset(presetNamed(QStringLiteral("Simple")), plain);
    applyTextPreset(presetNamed(QStringLiteral("Néon bleu")), neon);
    const QImage glyphs = paintCentred(plain);
    const QImage glowing = paintCentred(neon);
    const QRect ink = inkBounds(glyphs);
    // Beside the glyphs' bounds, where the plain text leaves nothing, the glow shows in blue.
    int lit = 0;
    for (int y = ink.top(); y <= ink.bottom(); y += 2) {
        // Twelve pixels outside the plain ink on either side. The alpha limit of 20 below ignores
        // traces too faint for their colour to be compared reliably.
        for (int x : {ink.left() - 12, ink.right() + 12}) {
            EXPECT_EQ(alphaAt(glyphs, x, y), 0);
            const QRgb pixel = glowing.pixel(x, y);
            if (qAlpha(pixel) > 20) {
                ++lit;
                EXPECT_GT(qBlue(pixel), qRed(pixel));
            }
        }
    }
    EXPECT_GT(lit, 10);
    // The glow must add more than 40 pixels to the width in all, which is over 20 a side when it
    // spreads evenly.
    EXPECT_GT(inkBounds(glowing).width(), ink.width() + 40);
}

TEST(TextPainter, BoxPresetFillsTheBoxAroundTheText)
{
    TextLayer layer(1, QStringLiteral("b"), QStringLiteral("Bulle"));
    applyTextPreset(presetNamed(QStringLiteral("Bulle blanche")), layer);
    const QImage image = paintCentred(layer);
    // Valid only now that paintCentred has measured the layer. The box is centred on the image, so
    // half of this size on each side of the centre gives its edges.
    const QSizeF size = layer.layoutSize;
    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    // Inside the padding, left and right of the text at mid-height: the box's white.
    for (double dx : {-size.width() / 2 + 10, size.width() / 2 - 10})
        EXPECT_EQ(image.pixel(int(centre.x() + dx), int(centre.y())), qRgba(255, 255, 255, 255));
    // Just outside the box: nothing.
    EXPECT_EQ(alphaAt(image, int(centre.x() - size.width() / 2 - 3), int(centre.y())), 0);
    // The text itself is dark on the box.
    bool dark = false;
    // Looks through the middle half of the box, 20 rows above and below the centre, where one dark
    // pixel is enough. Full alpha is required because a transparent pixel also reads as red 0 and
    // would count as dark.
    for (int x = int(centre.x() - size.width() / 4); x < int(centre.x() + size.width() / 4); ++x)
        for (int y = int(centre.y() - 20); y < int(centre.y() + 20); ++y)
            dark |= qRed(image.pixel(x, y)) < 60 && qAlpha(image.pixel(x, y)) == 255;
    EXPECT_TRUE(dark);
}

TEST(TextPainter, OutlinesWidenTheInkByTheirWidths)
{
    TextLayer plain(1, QStringLiteral("o"), QStringLiteral("Wide"));
    plain.font = QStringLiteral("Arial");
    TextLayer outlined(1, QStringLiteral("o"), QStringLiteral("Wide"));
    outlined.font = QStringLiteral("Arial");
    outlined.outlineWidth = 6;
    outlined.outlineColor = 0xFF000000;
    outlined.outline2Width = 4;
    outlined.outline2Color = 0xFFFF0000;
    // A threshold of 128 puts the bounds where a pixel is about half covered, which is where the
    // true edge lies. Counting the faintest anti-aliased pixel would blur the comparison.
    const QRect inner = inkBounds(paintCentred(plain), 128);
    const QImage image = paintCentred(outlined);
    const QRect outer = inkBounds(image, 128);
    // The second outline lies outside the first, so their widths add up: 6 + 4 = 10 pixels on each
    // side.
    EXPECT_NEAR(outer.left(), inner.left() - 10, 1.5);
    EXPECT_NEAR(outer.right(), inner.right() + 10, 1.5);
    // The outermost ring is the second outline's colour, the next the outline's.
    const int y = image.height() / 2;
    // Walks in from the left to the first nearly opaque pixel, the start of the outer ring. That
    // ring is about 4 pixels wide and the next one 6, so x + 1 falls in the red and x + 7 well
    // inside the black.
    int x = 0;
    while (qAlpha(image.pixel(x, y)) < 250 && x < image.width() - 1)
        ++x;
    const QRgb edge = image.pixel(x + 1, y);
    EXPECT_GT(qRed(edge), 200);
    EXPECT_EQ(image.pixel(x + 7, y), qRgba(0, 0, 0, 255));
}

TEST(TextPainter, ShadowsAreCastByTheFirstPassUnderEverything)
{
    // A sharp offset shadow of a text with a wide outline has the outline's silhouette.
    TextLayer layer(1, QStringLiteral("s"), QStringLiteral("I"));
    layer.font = QStringLiteral("Arial");
    layer.outlineWidth = 10;
    layer.outlineColor = 0xFF0000FF;
    layer.shadows = {{0xFFFF0000, 60, 0, 0}};
    const QImage image = paintCentred(layer);
    // The same layer without its shadow gives the bounds of the outlined text alone, from which
    // the shadow's place is worked out.
    TextLayer bare = layer;
    bare.shadows.clear();
    const QRect body = inkBounds(paintCentred(bare), 128);
    const QRect all = inkBounds(image, 128);
    // The shadow's right edge is the outlined body's edge moved by the offset of 60. A shadow cast
    // by the bare glyph, without its outline of 10, would end about 10 pixels short.
    EXPECT_NEAR(all.right(), body.right() + 60, 1.5);
    // Where the shadow overlaps the text, the text is on top.
    const int y = image.height() / 2;
    EXPECT_EQ(image.pixel(body.right() - 2, y), qRgba(0, 0, 255, 255));
    EXPECT_EQ(image.pixel(body.right() + 58, y), qRgba(255, 0, 0, 255));
}

// Opacity must apply once to the finished text. Applied to each pass, a half-opaque fill over a
// half-opaque outline would reach 0.5 + 0.5 × 0.5 = 0.75, an alpha of about 191, instead of 128.
TEST(TextPainter, LayerOpacityAppliesToTheWholeText)
{
    TextLayer layer(1, QStringLiteral("a"), QStringLiteral("Half"));
    layer.font = QStringLiteral("Arial");
    layer.outlineWidth = 4;
    layer.opacity = 0.5;
    const QImage image = paintCentred(layer);
    int maxAlpha = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            maxAlpha = std::max(maxAlpha, qAlpha(image.pixel(x, y)));
    // Fill over outline inside one layer, then the layer at half: never more than half.
    EXPECT_NEAR(maxAlpha, 128, 2);
}

TEST(TextPainter, PaintsInTheSurfacePixelsUnderZoom)
{
    TextLayer layer(1, QStringLiteral("z"), QStringLiteral("Zoom"));
    layer.font = QStringLiteral("Arial");
    // The image keeps its size in both paints. paintCentred divides the centre by the zoom, so at
    // zoom 2 the layer sits at x = 400, which the scaling brings back to pixel 800.
    const QRect one = inkBounds(paintCentred(layer, QSize(1600, 1000), 1));
    const QRect two = inkBounds(paintCentred(layer, QSize(1600, 1000), 2));
    EXPECT_NEAR(two.width(), 2 * one.width(), 3);
    EXPECT_NEAR(two.height(), 2 * one.height(), 3);
}

TEST(TextPainter, HighDensityImagesGetTheirFullResolution)
{
    // An image of pixel ratio 2 (a preview on a high-density screen) shows what a plain image
    // shows under a ×2 transform, not a half-resolution picture enlarged: the outlines, and the
    // first pass whose glow has already measured its shape.
    registerBundledFonts();
    TextLayer layer(1, QStringLiteral("d"), QStringLiteral("Dense"));
    layer.outlineWidth = 2;
    layer.color = 0xFFFFFFFF;
    layer.shadows = {{0xFF2060FF, 0, 0, 6}};
    // Both ratios end in the same device geometry. With ratio 2 the painter scales by 1 and the
    // image doubles it; with ratio 1 the painter scales by 2 itself. The point (100, 50) is thus
    // pixel (200, 100) either way, the middle of the image.
    auto paint = [&](qreal ratio) {
        QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(2 / ratio, 2 / ratio);
        painter.translate(100, 50);
        painter.scale(0.4, 0.4);
        paintText(painter, layer);
        return image;
    };
    const QImage dense = paint(2), scaled = paint(1);
    // Two blank images would be equal too, and the ink count is the divisor below.
    ASSERT_GT(inkCount(scaled), 1000);
    long difference = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x)
            difference += std::abs(alphaAt(dense, x, y) - alphaAt(scaled, x, y));
    // The mean is taken over inked pixels and not over the whole image, so that the empty
    // surroundings can't hide a difference.
    EXPECT_LT(double(difference) / inkCount(scaled), 4.0);
}

TEST(TextPainter, CurvedTextDrawsOnAnArcAndRightToLeftTextDoesNot)
{
    TextLayer flat(1, QStringLiteral("c"), QStringLiteral("Arc de texte"));
    flat.font = QStringLiteral("Arial");
    TextLayer nearlyFlat = flat;
    // A curve this close to zero must give exactly the straight picture, pixel for pixel.
    nearlyFlat.curve = 0.005;
    EXPECT_EQ(paintCentred(nearlyFlat), paintCentred(flat));

    TextLayer arch = flat;
    arch.curve = 0.8;
    const QImage arched = paintCentred(arch);
    TextLayer bowl = flat;
    bowl.curve = -0.8;
    const QImage bowled = paintCentred(bowl);
    // An arch's ends hang lower than its middle; a bowl's rise higher.
    const QRect archInk = inkBounds(arched);
    const QRect bowlInk = inkBounds(bowled);
    // The first row from the top with more than half alpha in one column. A column without ink
    // gives the image's height, which can never win the minimum taken below.
    auto columnTop = [](const QImage &image, int x) {
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) > 128)
                return y;
        return image.height();
    };
    // The smallest row found over a range of columns. Rows grow downwards, so this is the highest
    // point the ink reaches there.
    auto lowestTop = [&](const QImage &image, QRect ink, int from, int to) {
        int best = image.height();
        for (int x = from; x < to; ++x)
            best = std::min(best, columnTop(image, x));
        return best;
    };
    // The middle range is a third of the arch's width and the end range a sixth, wide enough to
    // span letters and not just a gap between them. The bowl is measured with the same width.
    const int w = archInk.width() / 6;
    EXPECT_LT(lowestTop(arched, archInk, archInk.center().x() - w, archInk.center().x() + w),
              lowestTop(arched, archInk, archInk.left(), archInk.left() + w) - 20);
    EXPECT_GT(lowestTop(bowled, bowlInk, bowlInk.center().x() - w, bowlInk.center().x() + w),
              lowestTop(bowled, bowlInk, bowlInk.left(), bowlInk.left() + w) + 20);

    TextLayer arabic(1, QStringLiteral("r"), QStringLiteral("بسم الله"));
    arabic.font = QStringLiteral("Amiri");
    const QImage straight = paintCentred(arabic);
    arabic.curve = 0.5;
    EXPECT_EQ(paintCentred(arabic), straight);
    // Makes sure the equality above compared real glyphs and not two blank pictures.
    EXPECT_GT(inkCount(straight), 1000);
}

TEST(TextPainter, DocumentRendererDrawsTextLayersWithTheirBlendMode)
{
    registerBundledFonts();
    // Shared with the renderer's layer list, so the later change of blend mode reaches the second
    // rendering. Unlike in paintCentred, nobody measures the layer first, so the renderer must lay
    // the text out itself.
    auto text = std::make_shared<TextLayer>(1, QStringLiteral("t"), QStringLiteral("Texte"));
    text->font = QStringLiteral("Arial");
    text->x = 300;
    text->y = 150;
    text->color = 0xFF0000FF;
    const Image plain = renderToImage(0xFFFFFFFF, {text}, QSizeF(600, 300));
    EXPECT_EQ(text->layoutSize, QSizeF(10, 10)); // rendering reads the layer, never writes it
    long blue = 0;
    // Counts only pixels fully covered by the text; anti-aliased edges mix with the white page and
    // don't match.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 600; ++x)
            blue += plain.qimage().pixel(x, y) == qRgba(0, 0, 255, 255);
    EXPECT_GT(blue, 1000);

    // Multiply over grey: blue text times grey gives dark blue, not pure blue.
    text->blend = BlendMode::multiply;
    const Image multiplied = renderToImage(0xFF808080, {text}, QSizeF(600, 300));
    long darkBlue = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 600; ++x) {
            const QRgb p = multiplied.qimage().pixel(x, y);
            // Per channel, 128 × 255 / 255 = 128 for blue and 128 × 0 / 255 = 0 for red and green.
            // The range from 126 to 130 leaves room for rounding.
            darkBlue += qBlue(p) >= 126 && qBlue(p) <= 130 && qRed(p) == 0 && qGreen(p) == 0;
        }
    EXPECT_GT(darkBlue, 1000);
}

} // namespace
} // namespace lumetra
