// The committed stroke works band by band on the tiles its soft edge reaches; it must give what
// drawing the whole stroke at once gives: one stroke image over the stroke's bounds, blurred whole,
// drawn over a copy of the layer through the selection as an anti-aliased clip.

#include "controller/paint_ops.h"
#include "render/gaussian_blur.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <random>

using namespace lumetra;

namespace {

Image wholeStroke(const ImageLayer &layer, const StrokePaint &paint, const QPainterPath &path,
                  const std::optional<QPainterPath> &clip)
{
    const QTransform toPixels = layer.docToPixels();
    const double pixelSigma = paint.blurSigma / layer.scale;
    const double reach = paint.width / 2 + 3 * paint.blurSigma + 2;
    const QRect strokeBounds = toPixels.mapRect(path.boundingRect().adjusted(-reach, -reach, reach, reach)).toAlignedRect();
    const int blurReach = int(std::ceil(4 * pixelSigma)) + 2;
    const QRect image(QPoint(0, 0), layer.image.size());
    const QRect region = strokeBounds.intersected(image.adjusted(-blurReach, -blurReach, blurReach, blurReach));
    if (!region.intersects(image))
        return layer.image;
    QImage stroke = Image::newPixels(region.width(), region.height());
    {
        QPainter p(&stroke);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-region.left(), -region.top());
        p.setTransform(toPixels, true);
        p.strokePath(path, QPen(paint.color, paint.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    gaussianBlur(stroke, pixelSigma);
    QImage out = layer.image.qimage().copy();
    QPainter p(&out);
    if (clip) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipPath(toPixels.map(*clip));
    }
    p.setCompositionMode(paint.erase ? QPainter::CompositionMode_DestinationOut : QPainter::CompositionMode_SourceOver);
    p.drawImage(region.topLeft(), stroke);
    p.end();
    return Image(out);
}

// Opaque noise with a translucent band, so blending over every kind of pixel shows.
Image noise(int w, int h, unsigned seed)
{
    QImage pixels(w, h, Image::kFormat);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        uchar *row = pixels.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int a = y > h / 3 && y < h / 2 ? int(rng() % 256) : 255;
            for (int k = 0; k < 3; ++k)
                row[x * 4 + k] = uchar(a ? rng() % (a + 1) : 0);
            row[x * 4 + 3] = uchar(a);
        }
    }
    return Image(pixels);
}

struct Difference {
    int worst = 0;
    int changed = 0; // pixels the stroke changed in the reference
};

Difference compare(const Image &got, const Image &want, const Image &before)
{
    Difference d;
    for (int y = 0; y < want.height(); ++y) {
        const uchar *g = got.qimage().constScanLine(y), *w = want.qimage().constScanLine(y),
                    *o = before.qimage().constScanLine(y);
        for (int x = 0; x < want.width() * 4; ++x) {
            d.worst = std::max(d.worst, std::abs(g[x] - w[x]));
            d.changed += x % 4 == 3 && std::memcmp(w + x - 3, o + x - 3, 4) != 0;
        }
    }
    return d;
}

} // namespace

TEST(PaintStroke, BandsMatchTheWholeStrokeDrawnAtOnce)
{
    struct Case {
        const char *name;
        double scale, rotation; // degrees
        bool clip;
    };
    const Case cases[] = {
        {"upright", 1, 0, false},
        {"rotated and scaled", 1.7, 33, false},
        {"scaled down", 0.6, -70, false},
        {"through a selection", 1, 0, true},
        {"rotated through a selection", 1.3, 20, true},
    };
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0, 1);
    for (const Case &cs : cases) {
        ImageLayer layer(1, noise(420, 300, 5), QStringLiteral("l"), Adjust{}, 1, 200, 150);
        layer.scale = cs.scale;
        layer.rotation = cs.rotation;
        std::optional<QPainterPath> clip;
        if (cs.clip) {
            QPainterPath star; // self-crossing: its centre is inside by the winding rule
            star.setFillRule(Qt::WindingFill);
            for (int i = 0; i < 5; ++i) {
                const double a = i * 4 * M_PI / 5;
                const QPointF p(200 + 170 * std::sin(a), 150 - 170 * std::cos(a));
                i ? star.lineTo(p) : star.moveTo(p);
            }
            star.closeSubpath();
            clip = star;
        }
        for (int round = 0; round < 6; ++round) {
            // Strokes that leave the layer on every side, soft and hard, painting and erasing.
            std::vector<QPointF> points{{200, 150}}; // through the middle, where the selection is
            for (int i = 0, n = 1 + int(rng() % 12); i < n; ++i)
                points.emplace_back(-80 + 560 * unit(rng), -80 + 460 * unit(rng));
            if (round == 4) // a long wave in small steps that leaves and comes back to every band
                for (int i = 0; i < 300; ++i)
                    points.emplace_back(-40 + i * 1.6, 150 + 200 * std::sin(i / 15.0));
            StrokePaint paint;
            paint.width = 2 + 60 * unit(rng);
            paint.blurSigma = round == 0 ? 0 : 0.5 + 25 * unit(rng);
            paint.erase = round % 3 == 2;
            paint.color = QColor::fromRgb(int(rng() % 256), int(rng() % 256), int(rng() % 256), 40 + int(rng() % 216));
            const QPainterPath path = pointsPath(points);
            SCOPED_TRACE(testing::Message() << cs.name << " round " << round << " width " << paint.width << " sigma "
                                            << paint.blurSigma);
            const Difference d = compare(paintStroke(layer, paint, path, clip), wholeStroke(layer, paint, path, clip),
                                         layer.image);
            EXPECT_LE(d.worst, 2);
            EXPECT_GT(d.changed, 200);
        }
    }
}

namespace {

// A pen's stroke from left to right across a transparent layer, its pressure rising from 0.1 to 1.
struct PenStroke {
    ToolOptions options;
    std::vector<QPointF> points;
    std::vector<double> pressures;

    explicit PenStroke(bool size, bool opacity)
    {
        options.tool = Tool::brush;
        options.brushSize = 40;
        options.hardness = 1;
        options.pressureSize = size;
        options.pressureOpacity = opacity;
        for (int x = 20; x <= 380; x += 3) {
            points.emplace_back(x, 50);
            pressures.push_back(pressureAt(x));
        }
    }
    static double pressureAt(double x) { return 0.1 + 0.9 * (x - 20) / 360; }
    Image paint(const ImageLayer &layer, const std::optional<QPainterPath> &clip = std::nullopt) const
    {
        return paintStroke(layer, strokePaint(options, Tool::brush), pointsPath(points), clip,
                           penDiscs(options, Tool::brush, points, pressures));
    }
};

int alphaAt(const Image &image, int x, int y) { return image.qimage().constScanLine(y)[x * 4 + 3]; }

} // namespace

// Size on: the stroke is brushSize × pressure wide where the pen passes. Opacity on: its coverage
// is the pressure. Both: both. A mouse's stroke (no pressures) and a pen on a tool without
// pressure keep the path of the brush's full width.
TEST(PaintStroke, APenStrokeWidensAndDarkensWithItsPressureAsTheTicksSay)
{
    const ImageLayer layer(1, Image(Image::newPixels(400, 100)), QStringLiteral("l"), Adjust{}, 1, 200, 50);
    struct Case {
        bool size, opacity;
    };
    for (const Case &c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " opacity " << c.opacity);
        const PenStroke pen(c.size, c.opacity);
        const Image painted = pen.paint(layer);
        for (int x : {60, 120, 200, 280, 350}) {
            const double pressure = PenStroke::pressureAt(x + 0.5);
            int covered = 0;
            for (int y = 0; y < 100; ++y)
                covered += alphaAt(painted, x, y) > 0;
            const double width = c.size ? 40 * pressure : 40;
            EXPECT_NEAR(covered, width, 2.5) << x;
            EXPECT_NEAR(alphaAt(painted, x, 50), 255 * (c.opacity ? pressure : 1), 4) << x;
        }
    }
    // Without pressures, or on a tool that takes none, the discs are empty: the mouse's stroke.
    PenStroke pen(true, true);
    EXPECT_TRUE(penDiscs(pen.options, Tool::brush, pen.points, {}).empty());
    EXPECT_TRUE(penDiscs(pen.options, Tool::blur, pen.points, pen.pressures).empty());
    pen.options.pressureSize = pen.options.pressureOpacity = false;
    EXPECT_TRUE(penDiscs(pen.options, Tool::eraser, pen.points, pen.pressures).empty());
    // The lightest touch still draws a line one document pixel wide.
    const PenDisc light = penDiscs(PenStroke(true, false).options, Tool::brush, {QPointF(5, 5)}, {0.0}).front();
    EXPECT_DOUBLE_EQ(light.radius, 0.5);
}

// A soft pen stroke on a turned, scaled layer through a selection, band by band, equals its pen
// coverage drawn whole, blurred and blended once.
TEST(PaintStroke, PenBandsMatchThePenCoverageDrawnAtOnce)
{
    ImageLayer layer(1, noise(420, 300, 7), QStringLiteral("l"), Adjust{}, 1, 200, 150);
    layer.scale = 1.4;
    layer.rotation = 25;
    PenStroke pen(true, true);
    pen.options.hardness = 0.4;
    for (int i = 0; i < 150; ++i) { // a wave through every band
        pen.points.emplace_back(-40 + i * 3, 150 + 120 * std::sin(i / 12.0));
        pen.pressures.push_back(0.2 + 0.8 * std::abs(std::sin(i / 9.0)));
    }
    QPainterPath clip;
    clip.addEllipse(QPointF(200, 150), 160, 110);
    const StrokePaint paint = strokePaint(pen.options, Tool::brush);
    const std::vector<PenDisc> discs = penDiscs(pen.options, Tool::brush, pen.points, pen.pressures);

    // The reference: the whole coverage at once, tinted, blurred, drawn through the clip.
    const QTransform toPixels = layer.docToPixels();
    const std::vector<PenDisc> pixels = mappedDiscs(discs, toPixels);
    const double sigma = paint.blurSigma / layer.scale;
    const QRect region = penBounds(pixels, 0, pixels.size() - 1).toAlignedRect().adjusted(-60, -60, 60, 60);
    QImage mask(region.size(), QImage::Format_Alpha8);
    mask.fill(0);
    drawPenCoverage(mask, region.topLeft(), pixels, region);
    QImage stroke = Image::newPixels(region.width(), region.height());
    const QColor color = paint.color;
    for (int y = 0; y < region.height(); ++y)
        for (int x = 0; x < region.width(); ++x) {
            QColor c = color;
            c.setAlphaF(color.alphaF() * mask.constScanLine(y)[x] / 255.0);
            stroke.setPixelColor(x, y, c);
        }
    gaussianBlur(stroke, sigma);
    QImage want = layer.image.qimage().copy();
    {
        QPainter p(&want);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipPath(toPixels.map(clip));
        p.drawImage(region.topLeft(), stroke);
    }
    const Difference d = compare(pen.paint(layer, clip), Image(want), layer.image);
    EXPECT_LE(d.worst, 3);
    EXPECT_GT(d.changed, 2000);
}
