// 3 × 3 convolutions and Sobel filters on a small grey fixture, against values worked by hand with
// the border pixels repeated.

#include "filter_test_support.h"
#include "render/filter_runner.h"
#include "render/filters/pixel_rows.h"

#include <gtest/gtest.h>

using namespace lumetra;
using namespace lumetra::filters::test;

namespace {

// 10 40 10
// 40 60 20
// 10 20 90      grey (R = G = B, so luminance = the value), opaque
QByteArray fixture()
{
    static const int v[3][3] = {{10, 40, 10}, {40, 60, 20}, {10, 20, 90}};
    return picture(3, 3, [](int x, int y) { return Pixel{v[y][x], v[y][x], v[y][x], 255}; });
}

int valueAt(const char *key, int x, int y)
{
    const QByteArray out = runFilterKernel({fixture(), 3, 3, QString::fromLatin1(key), 1});
    const Pixel p = at(out, 3, x, y);
    EXPECT_EQ(p[0], p[1]) << key;
    EXPECT_EQ(p[1], p[2]) << key;
    EXPECT_EQ(p[3], 255) << key; // alpha kept
    return p[0];
}

} // namespace

TEST(NeighbourhoodFilters, HandComputedValues)
{
    const struct {
        const char *key;
        int x, y, expected;
    } cases[] = {
        {"nettete", 1, 1, 180},  // 5·60 − 40 − 40 − 20 − 20
        {"nettete", 1, 0, 80},   // 5·40 − 40 (repeated above) − 10 − 10 − 60
        {"nettete", 0, 0, 0},    // 5·10 − 10 − 10 − 40 − 40 < 0: clamped
        {"nettete+", 1, 0, 160}, // 9·40 − (10 + 40 + 10 + 10 + 10 + 40 + 60 + 20)
        {"nettete+", 1, 1, 255}, // 9·60 − 240 = 300: clamped
        {"relief", 1, 1, 7},     // 1.5 (10 − 90) + 127
        {"relief", 1, 0, 112},   // 1.5 (10 − 20) + 127
        {"relief", 0, 0, 52},    // 1.5 (10 − 60) + 127 = 52
        {"adoucir", 1, 1, 40},   // (240 + 4·60) / 12
        {"adoucir", 1, 0, 30},   // (200 + 4·40) / 12
        {"adoucir", 0, 0, 24},   // (250 + 4·10) / 12 = 24.2
        {"contours", 1, 1, 57},  // gx = gy = 40: √3200 = 56.6
        {"contours", 0, 0, 156}, // gx = gy = 110: 155.6
        {"croquis", 1, 1, 47},   // 60 × (1 − 56.6 / 255)
        {"lueur", 1, 1, 27},     // 56.6 / 255 × 2 × 60
        {"lueur", 0, 0, 12},     // 155.6 / 255 × 2 × 10
    };
    for (const auto &c : cases)
        EXPECT_EQ(valueAt(c.key, c.x, c.y), c.expected) << c.key << " at " << c.x << "," << c.y;
}

TEST(NeighbourhoodFilters, FlatAreasTurnDarkUnderEdgeFilters)
{
    const QByteArray bytes = flat(5, 5, {120, 80, 40, 255});
    EXPECT_EQ(runFilterKernel({bytes, 5, 5, QStringLiteral("contours"), 1}), flat(5, 5, {0, 0, 0, 255}));
    EXPECT_EQ(runFilterKernel({bytes, 5, 5, QStringLiteral("lueur"), 1}), flat(5, 5, {0, 0, 0, 255}));
    EXPECT_EQ(runFilterKernel({bytes, 5, 5, QStringLiteral("croquis"), 1}), bytes); // no edge, no stroke
    for (const char *key : {"nettete", "nettete+", "adoucir"})
        EXPECT_EQ(runFilterKernel({bytes, 5, 5, QString::fromLatin1(key), 1}), bytes) << key;
}

TEST(NeighbourhoodFilters, BlurSpreadsAnImpulseAsAGaussianOfSigmaTwo)
{
    // One white pixel in the middle of 21 × 21: the centre keeps 255 / (2π σ²) = 10.1, its
    // neighbour that times e^(−1/8) = 9.0, and the spread is symmetric.
    const QByteArray impulse = picture(21, 21, [](int x, int y) {
        return x == 10 && y == 10 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 0};
    });
    const QByteArray out = runFilterKernel({impulse, 21, 21, QStringLiteral("flou"), 1});
    EXPECT_NEAR(at(out, 21, 10, 10)[3], 10, 1);
    EXPECT_NEAR(at(out, 21, 11, 10)[3], 9, 1);
    EXPECT_EQ(at(out, 21, 11, 10), at(out, 21, 9, 10));
    EXPECT_EQ(at(out, 21, 10, 13), at(out, 21, 13, 10));
    // The strong blur spreads further: sigma 6.67 leaves about 0.9 at the centre.
    const QByteArray strong = runFilterKernel({impulse, 21, 21, QStringLiteral("flou+"), 1});
    EXPECT_LT(at(strong, 21, 10, 10)[3], 3);
    EXPECT_GT(at(strong, 21, 10, 16)[3], at(out, 21, 10, 16)[3]);
}

TEST(NeighbourhoodFilters, RowsAtBandSeamsMatchAPictureTooSmallToSplit)
{
    // The neighbourhood filters work in place across bands of rows; the rows around a seam must
    // come out as they do from the same rows filtered whole.
    const int width = 600, height = 300;
    if (lumetra::filters::bandCount(width, height) < 2)
        GTEST_SKIP() << "one core: no seams";
    const int seam = lumetra::filters::bandStart(1, lumetra::filters::bandCount(width, height), height);
    const QByteArray big = picture(width, height, [](int x, int y) {
        return Pixel{(x * 7 + y * 13) % 256, (x * x + y) % 256, (x ^ y) % 256, 255};
    });
    const int top = seam - 5, rows = 10;
    const QByteArray strip = big.mid(qsizetype(top) * width * 4, qsizetype(rows) * width * 4);
    ASSERT_LT(lumetra::filters::bandCount(width, rows), 2);
    for (const char *key : {"nettete", "nettete+", "relief", "adoucir", "contours", "lueur", "croquis"}) {
        const QByteArray whole = runFilterKernel({big, width, height, QString::fromLatin1(key), 1});
        const QByteArray part = runFilterKernel({strip, width, rows, QString::fromLatin1(key), 1});
        // Rows 2..7 of the strip are far enough from its own edges.
        for (int y = 2; y < 8; ++y)
            ASSERT_EQ(whole.mid(qsizetype(top + y) * width * 4, width * 4), part.mid(qsizetype(y) * width * 4, width * 4))
                << key << " row " << top + y;
    }
}
