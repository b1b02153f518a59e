// Filters that move pixels: block and hexagon pixelate, chromatic aberration, bulge.

#include "filter_test_support.h"
#include "render/filter_runner.h"

#include <gtest/gtest.h>

using namespace lumetra;
using namespace lumetra::filters::test;

namespace {

// Every pixel tells where it came from: red and green are the coordinates (mod 256).
Pixel coords(int x, int y) { return {x % 256, y % 256, (x / 256) * 16 + y / 256, 255}; }

QByteArray run(const char *key, int width, int height)
{
    return runFilterKernel({picture(width, height, coords), width, height, QString::fromLatin1(key), 1});
}

} // namespace

TEST(GeometryFilters, PixelateBlockSizeFollowsTheShorterSide)
{
    const struct {
        int width, height, block;
    } cases[] = {{1080, 1350, 18}, {100, 100, 4}, {30, 5, 4}};
    for (const auto &c : cases) {
        const QByteArray out = run("mosaique", c.width, c.height);
        const int b = c.block;
        EXPECT_EQ(at(out, c.width, b - 1, 0), coords(0, 0)) << c.width;
        EXPECT_EQ(at(out, c.width, b, 0), coords(b, 0)) << c.width;
        EXPECT_EQ(at(out, c.width, b + 1, std::min(c.height - 1, b - 1)), coords(b, 0)) << c.width;
        // Every pixel, in whichever band of rows, takes its block's top-left colour.
        for (const auto &[x, y] : {std::pair{c.width - 1, c.height - 1}, std::pair{c.width / 2, c.height / 2 + 1}})
            EXPECT_EQ(at(out, c.width, x, y), coords(x - x % b, y - y % b)) << c.width << " at " << x << "," << y;
        if (c.height > b) {
            EXPECT_EQ(at(out, c.width, 2 * b - 1, b), coords(b, b)) << c.width;
        }
    }
}

TEST(GeometryFilters, AberrationShiftsRedRightAndBlueLeft)
{
    const struct {
        int width, shift;
    } cases[] = {{1200, 4}, {600, 3}, {10, 3}};
    for (const auto &c : cases) {
        const QByteArray bytes = picture(c.width, 1, [](int x, int) { return Pixel{x % 256, 77, (x * 7) % 256, 255}; });
        const QByteArray out = runFilterKernel({bytes, c.width, 1, QStringLiteral("aberration"), 1});
        const int x = 5, s = c.shift;
        EXPECT_EQ(at(out, c.width, x, 0), (Pixel{(x + s) % 256, 77, std::max(0, x - s) * 7 % 256, 255})) << c.width;
        // At the borders the source is clamped.
        const int last = c.width - 1;
        EXPECT_EQ(at(out, c.width, last, 0)[0], last % 256) << c.width;
        EXPECT_EQ(at(out, c.width, 0, 0)[2], 0) << c.width;
    }
}

TEST(GeometryFilters, HexagonCellsTakeTheColourAtTheirCentre)
{
    // 300 × 300: cells of 6. The centre pixel is a lattice point and keeps its colour; its close
    // neighbours share the cell, and pixels far apart do not.
    const QByteArray out = run("hexagones", 300, 300);
    const Pixel centre = at(out, 300, 150, 150);
    EXPECT_EQ(centre, coords(150, 150));
    EXPECT_EQ(at(out, 300, 151, 151), centre);
    EXPECT_EQ(at(out, 300, 148, 149), centre);
    EXPECT_NE(at(out, 300, 158, 150), centre);
    // Every output colour is one of the input's pixels.
    const Pixel p = at(out, 300, 17, 203);
    EXPECT_EQ(p, coords(p[0], p[1]));
}

TEST(GeometryFilters, BulgeMagnifiesInsideTheRadiusOnly)
{
    const QByteArray out = run("bombe", 200, 100); // radius 50 around (100, 50)
    EXPECT_EQ(at(out, 200, 10, 50), coords(10, 50));   // outside: unchanged
    EXPECT_EQ(at(out, 200, 190, 5), coords(190, 5));
    // Halfway out (e ≈ r²/4): the offset is scaled by about (1 − 0.5 × 0.74)² = 0.397, so 25.5 → 10.1.
    EXPECT_EQ(at(out, 200, 125, 50), coords(110, 50));
}
