// Measured sizes of text layers: straight blocks, curved arcs and hostile input.

#include "render/text/text_arc.h"
#include "render/text/text_layout.h"
#include "render/text/text_style.h"
#include "text_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace lumetra {
namespace {

using test::paintCentred;

// Keeps the size in the layer as well as returning it, so a test can read layoutSize afterwards.
// Fonts are registered first, because measuring with a substitute face would give other widths.
QSizeF measuredSize(TextLayer &layer)
{
    registerBundledFonts();
    layer.layoutSize = measureText(layer);
    return layer.layoutSize;
}

TextLayer layerWith(const QString &text, const QString &font = QStringLiteral("Great Vibes"))
{
    registerBundledFonts();
    TextLayer layer(1, QStringLiteral("t"), text);
    layer.font = font;
    return layer;
}

TEST(TextLayoutSize, OutlinesAndBoxPaddingGrowTheMeasuredBlock)
{
    // A face whose glyphs keep inside their advances: the block and its margins make the size (an
    // outline may still poke a fraction of a pixel past a glyph's side bearing).
    TextLayer layer = layerWith(QStringLiteral("Hello\nworld"), QStringLiteral("Arial"));
    // The size of the laid out lines alone, without outline or padding, serves as the base for the
    // margins added below.
    const QSizeF block = layOutText(layer, layer.text, baseTextStyle(layer)).size;
    ASSERT_GT(block.width(), 100);
    // Two lines of 120 × 1.15 whatever the font's own metrics.
    EXPECT_NEAR(block.height(), 2 * 120 * 1.15, 1e-6);

    layer.outlineWidth = 4;
    layer.outline2Width = 3;
    // The layer is captured by reference, so each call measures it with the settings it has at
    // that moment.
    const auto expectSize = [&](QSizeF expected) {
        const QSizeF measured = measuredSize(layer);
        EXPECT_NEAR(measured.width(), expected.width(), 1);
        EXPECT_NEAR(measured.height(), expected.height(), 1);
    };
    // Both outlines count on both sides: 2 * (4 + 3) = 14.
    expectSize(block + QSizeF(14, 14)); // padding counts only with a box
    layer.boxColor = 0xFF000000;
    layer.boxPadding = 28;
    // With a box the padding joins the outlines on each side: 14 + 2 * 28 = 70.
    expectSize(block + QSizeF(70, 70));
}

TEST(TextLayoutSize, LineHeightAndLetterSpacingShapeTheBlock)
{
    TextLayer layer = layerWith(QStringLiteral("a\nb\nc"), QStringLiteral("Arial"));
    layer.lineHeight = 2;
    layer.fontSize = 50;
    // The line height multiplies the font size, so three lines of 50 * 2 make 300.
    EXPECT_NEAR(measuredSize(layer).height(), 3 * 100, 1e-6);

    TextLayer plain = layerWith(QStringLiteral("spacing"), QStringLiteral("Arial"));
    TextLayer spaced = layerWith(QStringLiteral("spacing"), QStringLiteral("Arial"));
    spaced.letterSpacing = 10;
    // Spacing follows each of the seven letters, the last one included. Spacing only the six gaps
    // would give 60 and fail.
    EXPECT_NEAR(measuredSize(spaced).width() - measuredSize(plain).width(), 7 * 10, 1.0);
}

TEST(TextLayoutSize, EmptyTextMeasuresAsOneSpace)
{
    TextLayer empty = layerWith(QString(), QStringLiteral("Arial"));
    TextLayer space = layerWith(QStringLiteral(" "), QStringLiteral("Arial"));
    // Measuring here also fills empty.layoutSize, which the next two checks read.
    EXPECT_EQ(measuredSize(empty), measuredSize(space));
    EXPECT_GT(empty.layoutSize.width(), 0);
    EXPECT_NEAR(empty.layoutSize.height(), 120 * 1.15, 1e-6);
}

TEST(TextLayoutSize, CurveThresholdAndMirrorImages)
{
    TextLayer straight = layerWith(QStringLiteral("Bonjour à tous"));
    const QSizeF flat = measuredSize(straight);

    TextLayer barely = layerWith(QStringLiteral("Bonjour à tous"));
    barely.curve = 0.005;
    // A curve of 0.005 counts as straight, so the size is exactly the flat one, while 0.02 below
    // is already bent. The switch lies between the two.
    EXPECT_EQ(measuredSize(barely), flat);

    TextLayer curved = layerWith(QStringLiteral("Bonjour à tous"));
    curved.curve = 0.02;
    const double c = 120 * 1.15;
    // A gentle arc: as wide as the line plus one line height, 1.2 lines plus the rise high.
    const double a = 0.02 * std::numbers::pi * 1.6;
    const QSizeF gentle = measuredSize(curved);
    const double rise = (1 - std::cos(a / 2)) * (gentle.width() - c) / a;
    // The chord of an arc is a little shorter than the line bent along it, hence a tolerance that
    // grows with the width.
    EXPECT_NEAR(gentle.width(), flat.width() + c, flat.width() * 0.03);
    EXPECT_NEAR(gentle.height(), 1.2 * c + rise, 1.0);

    TextLayer arch = layerWith(QStringLiteral("Bonjour à tous"));
    TextLayer bowl = layerWith(QStringLiteral("Bonjour à tous"));
    arch.curve = 1;
    bowl.curve = -1;
    // The sign only chooses which way the line bends, so both sizes must be exactly equal.
    EXPECT_EQ(measuredSize(arch), measuredSize(bowl));
}

TEST(TextLayoutSize, ShortCurvedTextTakesTheLineHeightAsRadius)
{
    // T / a is below c, so R = c and the size follows from c and the arc angle alone.
    TextLayer layer = layerWith(QStringLiteral("A"), QStringLiteral("Arial"));
    layer.curve = 1;
    layer.outlineWidth = 5;
    const double c = 120 * 1.15;
    // Half the arc angle at full curve, 1.6 pi / 2 or 144 degrees. With c = 138 the expected size
    // is about 310.2 by 425.2, including 10 for an outline of 5 on both sides.
    const double half = 0.8 * std::numbers::pi;
    const QSizeF size = measuredSize(layer);
    EXPECT_NEAR(size.width(), 2 * c * std::sin(half) + c + 10, 1e-6);
    EXPECT_NEAR(size.height(), 1.2 * c + (1 - std::cos(half)) * c + 10, 1e-6);
}

TEST(TextLayoutSize, CurvedTextJoinsItsLinesAndIgnoresTheBoxPadding)
{
    TextLayer twoLines = layerWith(QStringLiteral("Deux\nlignes"));
    TextLayer oneLine = layerWith(QStringLiteral("Deux lignes"));
    twoLines.curve = oneLine.curve = 0.4;
    twoLines.boxColor = 0xFF000000;
    // The line break acts as a space once the text is curved, and the box is set on one layer
    // only, so exact equality covers both rules.
    EXPECT_EQ(measuredSize(twoLines), measuredSize(oneLine));
}

TEST(TextLayoutSize, RightToLeftTextIsNeverCurvedAndIgnoresLetterSpacing)
{
    // The last text starts with Latin letters: some right-to-left text anywhere in the layer is
    // enough to switch off curve and spacing.
    for (const QString &text : {QStringLiteral("بسم الله"), QStringLiteral("שלום עולם"), QStringLiteral("Hi سلام")}) {
        TextLayer plain = layerWith(text, QStringLiteral("Amiri"));
        TextLayer styled = layerWith(text, QStringLiteral("Amiri"));
        styled.curve = 0.5;
        styled.letterSpacing = 30;
        EXPECT_EQ(measuredSize(styled), measuredSize(plain)) << text.toStdString();
        // Equal sizes could still hide moved or bent glyphs, so the pixels are compared as well.
        EXPECT_EQ(paintCentred(styled), paintCentred(plain)) << text.toStdString();
    }
}

// The measured frame of straight text holds every painted glyph: script capitals and swashes,
// Arabic marks and descenders, an outline around them. What shows is what a click can pick.
TEST(TextLayoutSize, TheFrameHoldsTheGlyphsInk)
{
    struct Case {
        const char *text;
        const char *font;
        double outline;
    };
    const Case cases[] = {
        {"Joyeux Noël", "Great Vibes", 0}, {"Fly by", "Great Vibes", 6},  {"مرحبا بالعالم", "Amiri", 0},
        {"السلام عليكم", "Aref Ruqaa", 0}, {"Thanks", "Alex Brush", 0},
    };
    for (const Case &k : cases) {
        TextLayer layer = layerWith(QString::fromUtf8(k.text), QString::fromUtf8(k.font));
        layer.outlineWidth = k.outline;
        const QImage image = paintCentred(layer);
        const QSizeF size = layer.layoutSize;
        // The painted text is centred in the image, so its frame is the measured size centred
        // there too. The size is read after painting.
        const QRectF frame(image.width() / 2.0 - size.width() / 2, image.height() / 2.0 - size.height() / 2,
                           size.width(), size.height());
        const QRect ink = test::inkBounds(image, 8);
        ASSERT_FALSE(ink.isEmpty()) << k.text;
        // One pixel of slack on each side, since the ink is counted in whole pixels while the
        // frame may end between two.
        EXPECT_TRUE(frame.adjusted(-1, -1, 1, 1).contains(QRectF(ink))) << k.text << " in " << k.font << ": ink "
            << ink.left() << "," << ink.top() << " " << ink.width() << "×" << ink.height() << ", frame "
            << frame.left() << "," << frame.top() << " " << frame.width() << "×" << frame.height();
    }
}

TEST(TextLayoutSize, HostileInputStaysFinite)
{
    struct Case {
        const char *name;
        QString text;
        double size;
        QString font;
    };
    const QString arabic = QStringLiteral("مرحبا");
    // The long text is 12 * 400 = 4800 characters without a line break, and sizes of zero and
    // below are included because they could lead to divisions by zero or negative extents.
    const std::vector<Case> cases{
        {"empty", QString(), 120, QStringLiteral("Great Vibes")},
        {"thousands", QString(QStringLiteral("Lorem ipsum ")).repeated(400), 120, QStringLiteral("Great Vibes")},
        {"size 0", QStringLiteral("zero"), 0, QStringLiteral("Amiri")},
        {"size 600", QStringLiteral("big"), 600, QStringLiteral("Great Vibes")},
        {"negative size", QStringLiteral("neg"), -5, QStringLiteral("Arial")},
        {"unknown family", QStringLiteral("who"), 120, QStringLiteral("No Such Family 42")},
        {"mixed", QStringLiteral("Hello ") + arabic + QStringLiteral(" world"), 120, QStringLiteral("Great Vibes")},
        {"emoji and marks", QStringLiteral("e\u0301\u0327 👩‍👩‍👧 🇫🇷 a\u20DD"), 120, QStringLiteral("Parisienne")},
    };
    for (const Case &c : cases) {
        // Straight, arched and fully bent the other way, so both the block and the arc
        // measurements meet each input.
        for (double curve : {0.0, 0.7, -1.0}) {
            TextLayer layer = layerWith(c.text, c.font);
            layer.fontSize = c.size;
            layer.curve = curve;
            layer.outlineWidth = 3;
            layer.shadows = {{0xFF000000, 2, 3, 6}};
            const QSizeF size = measuredSize(layer);
            EXPECT_TRUE(std::isfinite(size.width()) && std::isfinite(size.height())) << c.name << " " << curve;
            // An outline of 3 on both sides gives at least 6 in each direction, even when the text
            // itself has no extent.
            EXPECT_GE(size.width(), 6) << c.name;
            EXPECT_GE(size.height(), 6) << c.name;
        }
    }
    TextLayer zero = layerWith(QStringLiteral("zero"));
    zero.fontSize = 0;
    zero.outlineWidth = 2;
    // At font size 0 nothing but the outline is left, 2 on each side, so the size is exactly 4 by
    // 4.
    EXPECT_EQ(measuredSize(zero), QSizeF(4, 4));
}

TEST(TextLayoutSize, UserCharactersKeepClustersWhole)
{
    // Fifteen UTF-16 units make four characters: a letter with its combining accent, a plain
    // letter, three emoji held together by joiners, and a flag made of two regional indicators.
    // Splitting by code unit or code point would break them.
    const QStringList characters = userCharacters(QStringLiteral("e\u0301a👩‍👩‍👧🇫🇷"));
    // The count is asserted because the checks below index into the list.
    ASSERT_EQ(characters.size(), 4);
    EXPECT_EQ(characters[0], QStringLiteral("e\u0301"));
    EXPECT_EQ(characters[2], QStringLiteral("👩‍👩‍👧"));
    EXPECT_EQ(characters[3], QStringLiteral("🇫🇷"));
}

} // namespace
} // namespace lumetra
