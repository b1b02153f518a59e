// Outlines of text layers: the exact stroke of every glyph (round caps and joins, twice the
// width, centred on the glyph outline), the same pixels on every paint.

#include "render/text/text_layout.h"
#include "render/text/text_style.h"
#include "text_test_support.h"

#include <gtest/gtest.h>

#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

namespace lumetra {
namespace {

using test::paintCentred;

TextLayer outlined(const QString &font, double size, const QString &text, double outline, double outline2)
{
    TextLayer layer(1, QStringLiteral("o"), text);
    layer.font = font;
    layer.fontSize = size;
    layer.color = 0xFFFFFFFF;
    layer.outlineWidth = outline;
    layer.outlineColor = 0xFF2040C0;
    layer.outline2Width = outline2;
    layer.outline2Color = 0xFFE01010;
    return layer;
}

QImage canvas()
{
    QImage image(1400, 800, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The layer drawn by the text painter centred on a canvas, rotated by degrees.
QImage painted(TextLayer layer, double degrees)
{
    registerBundledFonts();
    layer.layoutSize = measureText(layer);
    QImage image = canvas();
    QPainter painter(&image);
    painter.translate(700, 400);
    painter.rotate(degrees);
    TextDrawing(layer).draw(painter);
    return image;
}

// The same straight layer's single outline built here from the laid-out glyph paths: each
// glyph's path stroked with QPainterPathStroker and filled, in the outline's colour.
QImage strokedByHand(const TextLayer &layer, double degrees)
{
    registerBundledFonts();
    LaidOutText block = layOutText(layer, layer.text, baseTextStyle(layer));
    block.translate(QPointF(-block.size.width() / 2, -block.size.height() / 2));
    QImage image = canvas();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(700, 400);
    painter.rotate(degrees);
    QPainterPathStroker stroker;
    stroker.setWidth(2 * layer.outlineWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    for (const GlyphShape &glyph : block.glyphs)
        painter.fillPath(stroker.createStroke(glyph.path), toQColor(layer.outlineColor));
    return image;
}

int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *pb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            for (int shift = 0; shift < 32; shift += 8)
                largest = std::max(largest, std::abs(int((pa[x] >> shift) & 0xFF) - int((pb[x] >> shift) & 0xFF)));
    }
    return largest;
}

TEST(TextOutline, OutlineIsTheExactStrokeOfEachGlyph)
{
    // A see-through fill shows the whole outline, inner edge included. Glyph strokes are kept
    // between paints: each case is painted twice, so that the kept strokes are compared too.
    // Strokes made before or after moving a glyph into place differ by a few levels at edges
    // (8 at most here); a stroke made at another size or simplified differs by 50 to 140.
    struct Case {
        const char *what;
        TextLayer layer;
        double degrees;
    };
    const Case cases[] = {
        {"script", outlined(QStringLiteral("Great Vibes"), 120, QStringLiteral("Élégance\nBonjour"), 4, 0), 0},
        {"sans, rotated", outlined(QStringLiteral("Liberation Sans"), 60, QStringLiteral("Wide HOLA"), 2.5, 0), 30},
        {"serif, wide", outlined(QStringLiteral("Liberation Serif"), 200, QStringLiteral("Ag&"), 12, 0), -12},
        {"small text", outlined(QStringLiteral("Liberation Sans"), 18, QStringLiteral("small print"), 1, 0), 0},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        c.layer.color = 0x00000000;
        const QImage reference = strokedByHand(c.layer, c.degrees);
        EXPECT_GT(test::inkCount(reference), 500);
        for (int paint = 0; paint < 2; ++paint)
            EXPECT_LE(largestDifference(painted(c.layer, c.degrees), reference), 10) << "paint " << paint;
    }
}

// Where alpha crosses half along a row, from the left or from the right, with sub-pixel precision.
double edge(const QImage &image, int y, bool fromLeft)
{
    const int w = image.width();
    for (int i = 1; i < w; ++i) {
        const int outside = fromLeft ? i - 1 : w - i, inside = fromLeft ? i : w - i - 1;
        const int a0 = qAlpha(image.pixel(outside, y)), a1 = qAlpha(image.pixel(inside, y));
        if (a0 < 128 && a1 >= 128) {
            const double at = outside + 0.5 + (127.5 - a0) / double(a1 - a0);
            return fromLeft ? at : 2 * outside + 1 - at;
        }
    }
    return -1;
}

TEST(TextOutline, OutlineReachesItsWidthBeyondTheGlyphEdge)
{
    // A straight stem: the outline's outer edge lies its width beyond the fill's on both sides
    // (thin outlines merge with the fill's anti-aliased edge and reach a little further).
    for (double width : {1.5, 6.0, 14.0}) {
        SCOPED_TRACE(width);
        const QImage fill = painted(outlined(QStringLiteral("Liberation Sans"), 300, QStringLiteral("l"), 0, 0), 0);
        const QImage ringed = painted(outlined(QStringLiteral("Liberation Sans"), 300, QStringLiteral("l"), width, 0), 0);
        const int row = 400;
        ASSERT_GT(edge(fill, row, false) - edge(fill, row, true), 20);
        EXPECT_NEAR(edge(fill, row, true) - edge(ringed, row, true), width, 0.2);
        EXPECT_NEAR(edge(ringed, row, false) - edge(fill, row, false), width, 0.2);
    }
}

TEST(TextOutline, EveryPaintOfALayerIsTheSame)
{
    // Widths no other test uses: the first paint makes the glyph strokes, later ones reuse them.
    TextLayer layer = outlined(QStringLiteral("Great Vibes"), 120, QStringLiteral("Bonjour à tous\nÉlégance"), 4.31, 2.87);
    layer.shadows = {{0xFFB44DFF, 0, 0, 8}, {0xFF7A00FF, 0, 0, 45}};
    const QImage first = paintCentred(layer);
    EXPECT_EQ(paintCentred(layer), first);
    EXPECT_EQ(paintCentred(layer), first);
}

} // namespace
} // namespace lumetra
