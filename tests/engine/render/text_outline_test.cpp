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

// Each glyph's laid-out path stroked here with QPainterPathStroker (twice the outline's width,
// round caps and joins) and filled, drawn rotated by degrees about the canvas centre, magnified by
// `scale` with the canvas pixel `from` at the origin.
void strokeByHand(QPainter &painter, const TextLayer &layer, double degrees, double scale, QPoint from)
{
    registerBundledFonts();
    LaidOutText block = layOutText(layer, layer.text, baseTextStyle(layer));
    block.translate(QPointF(-block.size.width() / 2, -block.size.height() / 2));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.translate(700 - from.x(), 400 - from.y());
    painter.rotate(degrees);
    QPainterPathStroker stroker;
    stroker.setWidth(2 * layer.outlineWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    for (const GlyphShape &glyph : block.glyphs)
        painter.fillPath(stroker.createStroke(glyph.path), toQColor(layer.outlineColor));
}

bool inkedWithin(const QImage &image, const QRect &rect)
{
    const QRect within = rect & image.rect();
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (qAlpha(image.pixel(x, y)))
                return true;
    return false;
}

// The true coverage of the hand-made strokes (Format_Alpha8): each pixel is the mean of 16 × 16
// pixels drawn 16 times larger. Tiles without ink in the coarse picture (QPainter's fill at
// canvas size), with a pixel's margin, hold none of the truth either and are left empty.
QImage trueCoverage(const TextLayer &layer, double degrees, const QImage &coarse)
{
    constexpr int kTile = 100, kFine = 16;
    QImage truth(coarse.size(), QImage::Format_Alpha8);
    truth.fill(0);
    QImage fine(kTile * kFine, kTile * kFine, QImage::Format_ARGB32_Premultiplied);
    for (int top = 0; top < truth.height(); top += kTile)
        for (int left = 0; left < truth.width(); left += kTile) {
            if (!inkedWithin(coarse, QRect(left, top, kTile, kTile).adjusted(-1, -1, 1, 1)))
                continue;
            fine.fill(Qt::transparent);
            {
                QPainter painter(&fine);
                strokeByHand(painter, layer, degrees, kFine, QPoint(left, top));
            }
            for (int y = 0; y < kTile && top + y < truth.height(); ++y)
                for (int x = 0; x < kTile && left + x < truth.width(); ++x) {
                    long total = 0;
                    for (int j = 0; j < kFine; ++j) {
                        const auto *row = reinterpret_cast<const QRgb *>(fine.constScanLine(y * kFine + j)) + x * kFine;
                        for (int i = 0; i < kFine; ++i)
                            total += qAlpha(row[i]);
                    }
                    truth.scanLine(top + y)[left + x] = uchar((total + kFine * kFine / 2) / (kFine * kFine));
                }
        }
    return truth;
}

// How far a picture's alpha is from the truth, over the pixels where either has ink.
struct Error {
    double mean = 0;
    long over10 = 0; // pixels off by more than 10 levels
};

Error errorAgainst(const QImage &picture, const QImage &truth)
{
    long sum = 0, inked = 0, over10 = 0;
    for (int y = 0; y < truth.height(); ++y)
        for (int x = 0; x < truth.width(); ++x) {
            const int want = truth.constScanLine(y)[x], seen = qAlpha(picture.pixel(x, y));
            if (want == 0 && seen == 0)
                continue;
            ++inked;
            sum += std::abs(seen - want);
            over10 += std::abs(seen - want) > 10;
        }
    return {inked ? double(sum) / inked : 0, over10};
}

TEST(TextOutline, OutlineIsTheExactStrokeOfEachGlyph)
{
    // A see-through fill shows the whole outline, inner edge included. Against the true coverage
    // of the glyph strokes, the painted outline is at least as close as QPainter's own fill of
    // the same strokes, on average and in pixels off by more than 10 levels. Each case is painted
    // twice, so that strokes kept between paints are compared too. A stroke made at another size,
    // simplified, flattened coarsely or moved by a quarter pixel fails this.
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
        QImage byQPainter = canvas();
        {
            QPainter painter(&byQPainter);
            strokeByHand(painter, c.layer, c.degrees, 1, QPoint(0, 0));
        }
        ASSERT_GT(test::inkCount(byQPainter), 500);
        const QImage truth = trueCoverage(c.layer, c.degrees, byQPainter);
        const Error qpainter = errorAgainst(byQPainter, truth);
        for (int paint = 0; paint < 2; ++paint) {
            SCOPED_TRACE(paint);
            const Error ours = errorAgainst(painted(c.layer, c.degrees), truth);
            EXPECT_LE(ours.mean, qpainter.mean);
            EXPECT_LE(ours.over10, qpainter.over10);
            EXPECT_LT(ours.mean, 3.0);
        }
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

TEST(TextOutline, MovedByWholePixelsTheSamePixelsMove)
{
    // Coverages kept from one paint serve a layer moved by whole device pixels: the picture moves
    // with it, pixel for pixel. A move between pixels measures the glyphs again, at their new place.
    registerBundledFonts();
    TextLayer layer = outlined(QStringLiteral("Great Vibes"), 90, QStringLiteral("Déplacé"), 3, 2);
    layer.layoutSize = measureText(layer);
    auto paintAt = [&](QPointF at) {
        QImage image = canvas();
        QPainter painter(&image);
        painter.translate(at);
        TextDrawing(layer).draw(painter);
        return image;
    };
    const QImage here = paintAt(QPointF(600.25, 380.5));
    const QImage moved = paintAt(QPointF(637.25, 371.5));
    ASSERT_GT(test::inkCount(here), 1000);
    EXPECT_EQ(moved.copy(37, 0, 1300, 790), here.copy(0, 9, 1300, 790));
    const QImage between = paintAt(QPointF(637.5, 371.5));
    EXPECT_NE(between.copy(37, 0, 1300, 790), here.copy(0, 9, 1300, 790));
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
