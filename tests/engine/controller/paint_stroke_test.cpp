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
