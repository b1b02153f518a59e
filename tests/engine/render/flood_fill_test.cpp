#include "render/flood_fill.h"

#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <tuple>

using namespace lumetra;

namespace {

// Straight RGBA rows from a list of 0xAARRGGBB values (stored as given: callers pass
// premultiplied values).
QByteArray bytesOf(const std::vector<Color> &pixels)
{
    QByteArray out;
    for (Color c : pixels)
        for (int v : {redOf(c), greenOf(c), blueOf(c), alphaOf(c)})
            out.append(char(v));
    return out;
}

std::vector<int> maskValues(const FillMask &mask) { return {mask.begin(), mask.end()}; }

std::set<std::tuple<int, int, int, int>> rectsOf(const QPainterPath &path)
{
    std::set<std::tuple<int, int, int, int>> out;
    for (const QPolygonF &polygon : path.toSubpathPolygons()) {
        const QRect r = polygon.boundingRect().toRect();
        out.insert({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    }
    return out;
}

constexpr Color W = 0xFFFFFFFF;
constexpr Color K = 0xFF000000;

} // namespace

TEST(FloodMask, RingAroundADifferentCentreIsOneRegion)
{
    const FillMask mask = floodMask(bytesOf({W, W, W, W, K, W, W, W, W}), 3, 3, 0, 0, 0);
    EXPECT_EQ(maskValues(mask), (std::vector<int>{1, 1, 1, 1, 0, 1, 1, 1, 1}));
}

TEST(FloodMask, DiagonalNeighboursDoNotConnect)
{
    // Two white 2 × 2 squares touching at one corner.
    const FillMask mask = floodMask(bytesOf({W, W, K, K, //
                                             W, W, K, K, //
                                             K, K, W, W, //
                                             K, K, W, W}),
                                    4, 4, 0, 0, 0);
    EXPECT_EQ(maskValues(mask), (std::vector<int>{1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(FloodMask, ComparesWithTheSeedSoAGradientStopsAtTheThreshold)
{
    std::vector<Color> row;
    for (int r = 0; r < 256; ++r)
        row.push_back(argb(255, r, 0, 0));
    const FillMask mask = floodMask(bytesOf(row), 256, 1, 0, 0, 0.12);
    for (int x = 0; x < 256; ++x)
        EXPECT_EQ(mask[x], x <= 61 ? 1 : 0) << "red " << x;
}

TEST(FloodMask, AlphaAndPremultipliedValuesCountInTheDistance)
{
    // Opaque red, then the same red at half alpha as stored premultiplied: 127 + 127 apart.
    const QByteArray bytes = bytesOf({0xFFFF0000, 0x80800000});
    EXPECT_EQ(maskValues(floodMask(bytes, 2, 1, 0, 0, 254.0 / 510)), (std::vector<int>{1, 1}));
    EXPECT_EQ(maskValues(floodMask(bytes, 2, 1, 0, 0, 253.0 / 510)), (std::vector<int>{1, 0}));
}

TEST(FloodMask, SeedOutsideTheImageGivesAnEmptyMask)
{
    const QByteArray bytes = bytesOf(std::vector<Color>(12, W));
    for (auto [sx, sy] : {std::pair{-1, 2}, {4, 0}, {0, 3}, {0, -1}}) {
        const FillMask mask = floodMask(bytes, 4, 3, sx, sy, 1);
        EXPECT_EQ(maskValues(mask), std::vector<int>(12, 0)) << sx << "," << sy;
    }
}

// The region by its definition: breadth-first over 4-neighbours within the threshold of the seed.
FillMask referenceRegion(const QByteArray &bytes, int w, int h, int sx, int sy, double tolerance)
{
    FillMask mask(size_t(w) * h, 0);
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const uchar *seed = p + (sy * w + sx) * 4;
    auto similar = [&](int i) {
        int d = 0;
        for (int c = 0; c < 4; ++c)
            d += std::abs(p[i * 4 + c] - seed[c]);
        return d <= floodThreshold(tolerance);
    };
    std::vector<int> queue{sy * w + sx};
    mask[size_t(queue[0])] = 1;
    for (size_t q = 0; q < queue.size(); ++q) {
        const int i = queue[q], x = i % w, y = i / w;
        for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
            const int n = ny * w + nx;
            if (nx >= 0 && ny >= 0 && nx < w && ny < h && !mask[size_t(n)] && similar(n)) {
                mask[size_t(n)] = 1;
                queue.push_back(n);
            }
        }
    }
    return mask;
}

TEST(FloodMask, MatchesTheRegionsDefinitionOnNoisyPictures)
{
    QRandomGenerator random(3);
    for (int round = 0; round < 6; ++round) {
        const int w = 40 + round * 13, h = 30 + round * 7;
        std::vector<Color> pixels;
        for (int i = 0; i < w * h; ++i) {
            const int v = int(random.bounded(256));
            pixels.push_back(argb(255, v, 255 - v, v / 2));
        }
        const QByteArray bytes = bytesOf(pixels);
        const int sx = int(random.bounded(w)), sy = int(random.bounded(h));
        for (double t : {0.0, 0.2, 0.35, 0.5}) {
            const FillMask mask = floodMask(bytes, w, h, sx, sy, t);
            EXPECT_EQ(mask, referenceRegion(bytes, w, h, sx, sy, t)) << "round " << round << ", tolerance " << t;
        }
    }
}

TEST(MaskToPath, IdenticalRunsMergeAndADifferentRunStartsANewRectangle)
{
    // L shape: rows 0–1 columns 0–3, rows 2–3 columns 0–1.
    const FillMask mask{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0};
    EXPECT_EQ(rectsOf(maskToPath(mask, 4, 4)), (std::set<std::tuple<int, int, int, int>>{{0, 0, 4, 2}, {0, 2, 2, 4}}));
    // Two runs on one row, one ending at the last column.
    const FillMask split{1, 0, 1, 1};
    EXPECT_EQ(rectsOf(maskToPath(split, 4, 1)), (std::set<std::tuple<int, int, int, int>>{{0, 0, 1, 1}, {2, 0, 4, 1}}));
    EXPECT_TRUE(maskToPath(FillMask(16, 0), 4, 4).isEmpty());
}

TEST(BucketFill, PaintsTheRegionOverTheOldPixelsInsideTheSelection)
{
    // Left half white, right half black, 8 × 4; the layer sits at the document's top-left.
    QImage pixels(8, 4, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.setPixelColor(x, y, x < 4 ? Qt::white : Qt::black);
    ImageLayer layer(1, Image(pixels), QStringLiteral("l"), {}, 1, 4, 2);

    const Image filled = bucketFill(layer, QPointF(1.7, 2.2), 0xFF00FF00, std::nullopt, 0);
    EXPECT_EQ(filled.qimage().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(filled.qimage().pixelColor(3, 3), QColor(Qt::green));
    EXPECT_EQ(filled.qimage().pixelColor(4, 0), QColor(Qt::black));

    // A selection over the top two rows limits the paint, not the region; a translucent colour blends.
    QPainterPath top;
    top.addRect(0, 0, 8, 2);
    const Image limited = bucketFill(layer, QPointF(0, 3), 0x800000FF, top, 0);
    const QColor blended = limited.qimage().pixelColor(1, 0);
    EXPECT_NEAR(blended.red(), 127, 2);
    EXPECT_NEAR(blended.blue(), 255, 1);
    EXPECT_EQ(limited.qimage().pixelColor(1, 3), QColor(Qt::white));
    EXPECT_EQ(limited.size(), QSize(8, 4));
}

TEST(BucketFill, TranslucentPaintBlendsLikeTheDrawingSurface)
{
    // Translucent pixels of many kinds under a translucent colour, compared with the surface's own
    // fill of the same region.
    QImage pixels(16, 16, Image::kFormat);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels.setPixelColor(x, y, QColor(x * 5, y * 5, 128 - x * 3, 40 + (x * 16 + y * 7) % 200));
    const ImageLayer layer(1, Image(pixels), QStringLiteral("l"), {}, 1, 8, 8);
    const Image filled = bucketFill(layer, QPointF(3, 3), 0x80336699, std::nullopt, 0.6);
    const FillMask mask = floodMask(Image(pixels).rgbaBytes(), 16, 16, 3, 3, 0.6);
    ASSERT_GT(std::count(mask.begin(), mask.end(), 1), 150);
    QImage want = pixels.copy();
    {
        QPainter p(&want);
        for (int i = 0; i < 256; ++i)
            if (mask[size_t(i)])
                p.fillRect(i % 16, i / 16, 1, 1, QColor::fromRgba(0x80336699));
    }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb got = filled.qimage().pixel(x, y), expected = want.pixel(x, y);
            EXPECT_NEAR(qAlpha(got), qAlpha(expected), 1) << x << "," << y;
            EXPECT_NEAR(qRed(got), qRed(expected), 1) << x << "," << y;
            EXPECT_NEAR(qGreen(got), qGreen(expected), 1) << x << "," << y;
            EXPECT_NEAR(qBlue(got), qBlue(expected), 1) << x << "," << y;
        }
}

// Exact colours on two-colour pictures near the density where regions become mazes: runs that
// turn back on themselves above and below, around holes and along every edge.
TEST(FloodMask, ExactColourMazesMatchTheRegionsDefinition)
{
    QRandomGenerator random(11);
    const Color a = argb(255, 10, 20, 30), b = argb(255, 200, 100, 50);
    for (const double holes : {0.3, 0.4, 0.45, 0.55}) {
        const int w = 71, h = 53;
        std::vector<Color> pixels;
        for (int i = 0; i < w * h; ++i)
            pixels.push_back(random.generateDouble() < holes ? b : a);
        const QByteArray bytes = bytesOf(pixels);
        for (int seed = 0; seed < 8; ++seed) {
            const int sx = int(random.bounded(w)), sy = int(random.bounded(h));
            EXPECT_EQ(floodMask(bytes, w, h, sx, sy, 0), referenceRegion(bytes, w, h, sx, sy, 0))
                << "holes " << holes << ", seed " << sx << "," << sy;
        }
    }
    // Concentric square corridors, seeded on the outer one and in the middle.
    const int n = 31;
    std::vector<Color> spiral(size_t(n) * n, b);
    for (int ring = 0; ring < n / 2; ring += 2)
        for (int i = ring; i < n - ring; ++i) {
            spiral[size_t(ring * n + i)] = spiral[size_t((n - 1 - ring) * n + i)] = a;
            spiral[size_t(i * n + ring)] = spiral[size_t(i * n + n - 1 - ring)] = a;
        }
    const QByteArray bytes = bytesOf(spiral);
    EXPECT_EQ(floodMask(bytes, n, n, 0, 0, 0), referenceRegion(bytes, n, n, 0, 0, 0));
    EXPECT_EQ(floodMask(bytes, n, n, 15, 15, 0), referenceRegion(bytes, n, n, 15, 15, 0));
}

// Shapes whose runs start, end and turn back at the edges of the fill's 64-pixel words, where a
// region must carry from one word into the next in both directions.
TEST(FloodMask, RegionsAcrossWordEdgesMatchTheRegionsDefinition)
{
    const Color a = argb(255, 10, 20, 30), b = argb(255, 200, 100, 50);
    struct Case {
        const char *name;
        int w, h, sx, sy;
        std::function<bool(int x, int y)> inA;
    };
    const Case cases[] = {
        {"one pixel", 1, 1, 0, 0, [](int, int) { return true; }},
        {"whole picture, 63 wide", 63, 3, 62, 2, [](int, int) { return true; }},
        {"whole picture, 64 wide", 64, 2, 0, 1, [](int, int) { return true; }},
        {"whole picture, 129 wide", 129, 4, 128, 0, [](int, int) { return true; }},
        {"checkerboard", 70, 9, 65, 4, [](int x, int y) { return (x + y) % 2 == 0; }},
        {"one row, seeded at its right end", 200, 1, 199, 0, [](int x, int) { return x > 3; }},
        {"frame touching every border around an island", 140, 20, 0, 0,
         [](int x, int y) { return x < 2 || y < 2 || x > 137 || y > 17 || (x > 60 && x < 70 && y > 8 && y < 12); }},
        {"holes on word edges", 192, 12, 100, 6,
         [](int x, int y) { return !((x == 63 || x == 64 || x == 127 || x == 128) && y % 3 == 1); }},
        // Columns joined alternately at the top and the bottom: the region turns back at every
        // column, each of which sits across a word edge.
        {"vertical serpentine", 131, 40, 0, 0,
         [](int x, int y) { return x % 4 != 3 || (x % 8 == 3 ? y == 0 : y == 39); }},
        // Rows joined alternately at the left and the right end.
        {"horizontal serpentine", 150, 31, 149, 30,
         [](int x, int y) { return y % 2 == 0 || (y % 4 == 1 ? x == 149 : x == 0); }},
        {"seed on a different pixel", 66, 3, 64, 1, [](int x, int y) { return !(x == 64 && y == 1); }},
    };
    for (const Case &c : cases) {
        std::vector<Color> pixels;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                pixels.push_back(c.inA(x, y) ? a : b);
        const QByteArray bytes = bytesOf(pixels);
        const FillMask want = referenceRegion(bytes, c.w, c.h, c.sx, c.sy, 0);
        EXPECT_EQ(floodMask(bytes, c.w, c.h, c.sx, c.sy, 0), want) << c.name;
        // The other colour is far beyond this tolerance: the same region.
        EXPECT_EQ(floodMask(bytes, c.w, c.h, c.sx, c.sy, 0.3), want) << c.name << ", tolerance 0.3";
    }
}

TEST(FloodMask, ToleranceOnAGradientAcrossWordEdges)
{
    // A horizontal ramp with a ripple: similar pixels come and go inside words and across them.
    const int w = 300, h = 7;
    std::vector<Color> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(argb(255, (x * 7 + y * 13) % 256, (x / 3) % 256, 128));
    const QByteArray bytes = bytesOf(pixels);
    for (double t : {0.05, 0.2, 0.6, 1.0, 4.0})
        for (auto [sx, sy] : {std::pair{0, 0}, {150, 3}, {299, 6}})
            EXPECT_EQ(floodMask(bytes, w, h, sx, sy, t), referenceRegion(bytes, w, h, sx, sy, t))
                << "tolerance " << t << " from " << sx << "," << sy;
}
