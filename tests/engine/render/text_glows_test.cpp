// Glows and blurred shadows are made at a reduced scale in reused memory. The pictures they give
// must stay close to blurs of the whole shape at full size, and stay those of the references in
// tests/data/glows: within 2/255 on every channel of every pixel.

#include "text_test_support.h"

#include "render/gaussian_blur.h"
#include "render/text/text_shadows.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

using namespace lumetra;
using namespace lumetra::test;

namespace {

struct GlowCase {
    const char *name;
    TextLayer layer;
    double zoom;
    QSize size;
};

std::vector<GlowCase> glowCases()
{
    std::vector<GlowCase> cases;
    TextLayer heavy(1, QStringLiteral("t"), QStringLiteral("Bonjour\n\u00c9l\u00e9gance"));
    heavy.fontSize = 60;
    heavy.outlineWidth = 4;
    heavy.outline2Width = 3;
    heavy.shadows = {{0xFFB44DFF, 0, 0, 8}, {0xFFB44DFF, 0, 0, 22}, {0xFF7A00FF, 0, 0, 45}};
    cases.push_back({"heavy", heavy, 1, QSize(560, 380)});
    cases.push_back({"heavy_zoomed", heavy, 0.7, QSize(400, 270)});
    TextLayer offset(2, QStringLiteral("o"), QStringLiteral("Ombres"));
    offset.fontSize = 80;
    offset.color = 0xFF2050C0;
    offset.shadows = {{0xAA000000, 7, 9, 10}, {0x8000FF80, -5, 3, 30}, {0xFFFF2000, 0, 0, 3}, {0x60FFFF00, 3, -4, 30}};
    cases.push_back({"offsets", offset, 1.3, QSize(500, 240)});
    // Larger than the picture: the glows are cut by its edges.
    cases.push_back({"cut_by_edges", heavy, 1.6, QSize(420, 260)});
    TextLayer curved(3, QStringLiteral("c"), QStringLiteral("Texte en arc"));
    curved.fontSize = 50;
    curved.curve = 0.5;
    curved.outlineWidth = 2;
    curved.shadows = {{0xFF00A0FF, 0, 0, 14}, {0xAA000000, 4, 6, 10}};
    cases.push_back({"curved", curved, 1, QSize(460, 300)});
    // A sharp glow and one reduced 16 times more under zoom: the wide one is enlarged further
    // than the fast enlargement goes.
    TextLayer halo(4, QStringLiteral("h"), QStringLiteral("Halo"));
    halo.fontSize = 40;
    halo.shadows = {{0xFF00C040, 0, 0, 1}, {0xFFFF3000, 0, 0, 80}};
    cases.push_back({"far_apart_blurs", halo, 2, QSize(420, 260)});
    return cases;
}

// The layer whose only ink is, in white, the shape its first pass casts shadows with.
TextLayer castingShape(TextLayer layer)
{
    layer.shadows.clear();
    if (layer.outline2Width > 0) { // the wider outline, alone
        layer.outline2Width += layer.outlineWidth;
        layer.outlineWidth = 0;
        layer.outline2Color = 0xFFFFFFFF;
        layer.color = 0;
    } else if (layer.outlineWidth > 0) {
        layer.outlineColor = 0xFFFFFFFF;
        layer.color = 0;
    } else {
        layer.color = 0xFFFFFFFF;
    }
    return layer;
}

// What the layer's glows are, worked out the long way: the casting shape drawn where each shadow
// moves it, tinted and blurred at full size, drawn in order; the layer's own ink over them. The
// work is done with a margin around the picture, so that shapes beyond its edges glow into it.
QImage fullSizeGlows(const GlowCase &cs)
{
    double reach = 0;
    for (const TextShadowSpec &shadow : cs.layer.shadows)
        reach = std::max(reach, shadowReach(shadow.blur) * cs.zoom + std::hypot(shadow.dx, shadow.dy) * cs.zoom);
    const int margin = int(std::ceil(reach)) + 2;
    const QSize size = cs.size + QSize(2 * margin, 2 * margin);
    TextLayer casting = castingShape(cs.layer);
    QImage truth(size, QImage::Format_RGBA8888_Premultiplied);
    truth.fill(Qt::transparent);
    QPainter painter(&truth);
    for (const TextShadowSpec &shadow : cs.layer.shadows) {
        QImage glow = paintCentred(casting, size, cs.zoom, QPointF(shadow.dx, shadow.dy) * cs.zoom);
        {
            QPainter tint(&glow);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(glow.rect(), toQColor(shadow.color));
        }
        gaussianBlur(glow, shadowSigma(shadow.blur) * cs.zoom);
        painter.drawImage(0, 0, glow);
    }
    TextLayer plain = cs.layer;
    plain.shadows.clear();
    painter.drawImage(0, 0, paintCentred(plain, size, cs.zoom));
    painter.end();
    return truth.copy(QRect(QPoint(margin, margin), cs.size));
}

} // namespace

// Made at a reduced scale, the glows stay close to a blur of the whole shape at full size.
TEST(TextGlows, StayCloseToFullSizeBlurs)
{
    for (GlowCase &cs : glowCases()) {
        SCOPED_TRACE(cs.name);
        const QImage want = fullSizeGlows(cs);
        const QImage got = paintCentred(cs.layer, cs.size, cs.zoom);
        int worst = 0;
        double total = 0;
        for (int y = 0; y < want.height(); ++y) {
            const uchar *g = got.constScanLine(y), *w = want.constScanLine(y);
            for (int x = 0; x < want.width() * 4; ++x) {
                worst = std::max(worst, std::abs(g[x] - w[x]));
                total += std::abs(g[x] - w[x]);
            }
        }
        // A few levels where the glows are steepest or moved between pixels; far less on average.
        EXPECT_LE(worst, 6);
        EXPECT_LE(total / (want.width() * want.height() * 4.0), 0.4);
    }
}

TEST(TextGlows, StayWithinTwoLevelsOfTheReferencePictures)
{
    for (GlowCase &cs : glowCases()) {
        SCOPED_TRACE(cs.name);
        const QImage want = QImage(QStringLiteral(LUMETRA_TEST_DATA "/glows/%1.png").arg(QLatin1String(cs.name)))
                                .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        ASSERT_FALSE(want.isNull());
        // The second paint, in memory the first left (every paint gives the same pixels).
        paintCentred(cs.layer, cs.size, cs.zoom);
        const QImage got = paintCentred(cs.layer, cs.size, cs.zoom);
        ASSERT_EQ(got.size(), want.size());
        int worst = 0;
        for (int y = 0; y < want.height(); ++y) {
            const uchar *g = got.constScanLine(y), *w = want.constScanLine(y);
            for (int x = 0; x < want.width() * 4; ++x)
                worst = std::max(worst, std::abs(g[x] - w[x]));
        }
        EXPECT_LE(worst, 2);
    }
}
