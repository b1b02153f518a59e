#include "render/draw_over_area.h"
#include "render/gaussian_blur.h"
#include "render_fixtures.h"

#include <gtest/gtest.h>
#include <QPainter>
#include <cmath>
#include <random>

using namespace lumetra;
using namespace lumetra::test;

namespace {

// Random premultiplied pixels of random alpha, so the blend's alpha arithmetic shows.
Image translucentNoise(int w, int h)
{
    QImage pixels(w, h, Image::kFormat);
    std::mt19937 rng(3);
    for (int y = 0; y < h; ++y) {
        uchar *row = pixels.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int a = int(rng() % 256);
            for (int k = 0; k < 3; ++k)
                row[x * 4 + k] = uchar(a ? rng() % (a + 1) : 0);
            row[x * 4 + 3] = uchar(a);
        }
    }
    return Image(pixels);
}

// A thick diagonal band that crosses many tiles and leaves others untouched.
QPainterPath band()
{
    QPainterPath line;
    line.moveTo(10, 20);
    line.lineTo(390, 300);
    QPainterPathStroker stroker;
    stroker.setWidth(30);
    return stroker.createStroke(line);
}

// The reference: the whole overlay drawn by QPainter under the area as an anti-aliased clip, and
// the clip when there is one (QPainter multiplies the coverages of clips it intersects).
Image drawnByPainter(const Image &image, const QPainterPath &area, const QImage &overlay, QPoint at,
                     const std::optional<QPainterPath> &clip = std::nullopt)
{
    QImage out = image.qimage().copy();
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(area);
    if (clip)
        p.setClipPath(*clip, Qt::IntersectClip);
    p.drawImage(at, overlay);
    p.end();
    return Image(out);
}

// Many overlapping circles along a curve and a crossing ring, as the retouching brushes make: bands
// rasterise only the circles that reach them, and must still cover as the whole path does.
QPainterPath circles()
{
    QPainterPath area;
    area.setFillRule(Qt::WindingFill);
    for (int i = 0; i <= 120; ++i)
        area.addEllipse(QPointF(20 + i * 3, 160 + 120 * std::sin(i / 12.0)), 17.5, 17.5);
    area.addEllipse(QPointF(200, 160), 140, 90);
    area.addEllipse(QPointF(200, 160), 120, 70);
    return area;
}

} // namespace

TEST(DrawOverArea, TilesMatchOneOverlayDrawnUnderTheAreaAsClip)
{
    const Image image = translucentNoise(400, 320);
    QImage blurred = image.qimage().copy();
    gaussianBlur(blurred, 6);
    // A self-crossing star read by the winding rule: its centre is inside.
    QPainterPath star;
    star.setFillRule(Qt::WindingFill);
    for (int i = 0; i < 5; ++i) {
        const double a = i * 4 * M_PI / 5;
        const QPointF p(200 + 150 * std::sin(a), 160 - 150 * std::cos(a));
        i ? star.lineTo(p) : star.moveTo(p);
    }
    star.closeSubpath();
    struct Case {
        const char *name;
        QPainterPath area;
        std::function<Overlay(const QRect &)> overlayFor;
        QImage whole;
        QPoint at;
        std::optional<QPainterPath> clip = std::nullopt;
    };
    const Case cases[] = {
        {"blurred copy", band(),
         [&](const QRect &tile) {
             // Each tile blurred on its own from a margin around it, as the blur brush does.
             const QRect region = tile.adjusted(-20, -20, 20, 20).intersected(QRect(0, 0, 400, 320));
             QImage patch = image.qimage().copy(region);
             gaussianBlur(patch, 6);
             return Overlay{patch, region.topLeft()};
         },
         blurred, QPoint(0, 0)},
        {"shifted copy", band(), [&](const QRect &) { return Overlay{image.qimage(), QPoint(-37, 55)}; }, image.qimage(),
         QPoint(-37, 55)},
        {"circles, winding", circles(), [&](const QRect &) { return Overlay{image.qimage(), QPoint(-37, 55)}; },
         image.qimage(), QPoint(-37, 55)},
        {"circles cut by a star", circles(), [&](const QRect &) { return Overlay{image.qimage(), QPoint(-37, 55)}; },
         image.qimage(), QPoint(-37, 55), star},
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.name);
        const QPainterPath &area = cs.area;
        const Image got = drawOverArea(image, area, cs.overlayFor, cs.clip);
        const Image want = drawnByPainter(image, area, cs.whole, cs.at, cs.clip);
        int worst = 0, changed = 0;
        for (int y = 0; y < 320; ++y) {
            for (int x = 0; x < 400; ++x) {
                const Px g = pixelAt(got, x, y), w = pixelAt(want, x, y), o = pixelAt(image, x, y);
                for (int k = 0; k < 4; ++k)
                    worst = std::max(worst, std::abs(g[k] - w[k]));
                changed += g != o;
                if (!area.controlPointRect().adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5))) {
                    ASSERT_EQ(g, o) << x << "," << y; // untouched far from the area
                }
            }
        }
        EXPECT_LE(worst, 2);
        EXPECT_GT(changed, 5000);
    }
}

TEST(DrawOverArea, OpaquePixelsStayOpaqueAndAnEmptyAreaChangesNothing)
{
    const Image opaque = solid(200, 200, QColor(10, 200, 30));
    const Image clear = solid(200, 200, Qt::transparent);
    const Image out = drawOverArea(opaque, band(), [&](const QRect &) { return Overlay{clear.qimage(), QPoint(0, 0)}; });
    EXPECT_EQ(pixelAt(out, 100, 95), (Px{10, 200, 30, 255}));
    const Image same = drawOverArea(opaque, QPainterPath(), [&](const QRect &) -> Overlay {
        ADD_FAILURE() << "no tile to visit";
        return {};
    });
    EXPECT_TRUE(same.sameAs(opaque));
}
