// Per-pixel filters, posterize and the two level routines, against hand-computed values.

#include "filter_test_support.h"
#include "render/filter_runner.h"
#include "render/filters/levels.h"
#include "render/filters/posterize.h"

#include <gtest/gtest.h>

using namespace lumetra;
using namespace lumetra::filters;
using namespace lumetra::filters::test;

namespace {

Pixel runOn(const QString &key, Pixel p, double value = 1.0)
{
    return at(runFilterKernel({flat(1, 1, p), 1, 1, key, value}), 1, 0, 0);
}

} // namespace

TEST(ToneFilters, PointFiltersGiveTheirFormulaValues)
{
    const struct {
        const char *key;
        double value;
        Pixel in, expected;
    } cases[] = {
        {"gris", 1, {100, 150, 200, 255}, {141, 141, 141, 255}}, // 29.9 + 88.05 + 22.8
        {"sepia", 1, {100, 150, 200, 255}, {179, 159, 110, 255}}, // L = 0.552; +0.15, +0.07, −0.12
        {"sepia", 1, {255, 255, 255, 255}, {255, 255, 224, 255}}, // clamped at 1; 0.88
        {"negatif", 1, {100, 150, 200, 255}, {155, 105, 55, 255}},
        {"gamma", 2, {128, 0, 255, 255}, {64, 0, 255, 255}},     // 255 × 0.502²
        {"sombres", 1, {128, 128, 128, 255}, {104, 104, 104, 255}}, // 255 × 0.502^1.3
        {"clairs", 1, {128, 128, 128, 255}, {152, 152, 152, 255}},  // 255 × 0.502^0.75
        {"gamma", 0, {0, 10, 200, 255}, {255, 255, 255, 255}},     // x^0 = 1
        {"gamma", -1, {0, 255, 128, 255}, {255, 255, 255, 255}},   // above 255: clamped
    };
    for (const auto &c : cases)
        EXPECT_EQ(runOn(QString::fromLatin1(c.key), c.in, c.value), c.expected) << c.key << " " << c.value;
}

TEST(ToneFilters, ResultsNeverExceedAlpha)
{
    // Premultiplied: a colour above its alpha would add light over the layers below.
    EXPECT_EQ(runOn(QStringLiteral("negatif"), {20, 40, 60, 100}), (Pixel{100, 100, 100, 100}));
    EXPECT_EQ(runOn(QStringLiteral("negatif"), {20, 40, 200, 230}), (Pixel{230, 215, 55, 230}));
    EXPECT_EQ(runOn(QStringLiteral("negatif"), {0, 0, 0, 0}), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(runOn(QStringLiteral("sepia"), {0, 0, 0, 0}), (Pixel{0, 0, 0, 0}));
}

TEST(ToneFilters, PosterizeMapsToFiveLevels)
{
    const int in[] = {0, 31, 32, 96, 160, 224, 255};
    const int out[] = {0, 0, 64, 128, 191, 255, 255};
    QByteArray bytes = picture(7, 1, [&](int x, int) { return Pixel{in[x], in[x], in[x], 255}; });
    posterizeBytes(bytes);
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(at(bytes, 7, x, 0), (Pixel{out[x], out[x], out[x], 255})) << in[x];
}

TEST(ToneFilters, SolarizeInvertsWhereGreenIsHighThenStretches)
{
    // After inversion the channels span 20..255, so everything is stretched by 255 / 235 from 20.
    const QByteArray bytes = picture(2, 1, [](int x, int) {
        return x == 0 ? Pixel{10, 200, 30, 255} : Pixel{20, 100, 40, 255};
    });
    const QByteArray out = runFilterKernel({bytes, 2, 1, QStringLiteral("solarisation"), 1});
    EXPECT_EQ(at(out, 2, 0, 0), (Pixel{244, 38, 222, 255})); // 245, 55, 225 stretched
    EXPECT_EQ(at(out, 2, 1, 0), (Pixel{0, 87, 22, 255}));
}

TEST(Levels, PerChannelStretchesEachChannelOnItsOwn)
{
    // 1510 pixels: red 50..200 and green 100..150, each level ten times; half a percent is 7.55
    // pixels, less than one level, so low and high are the ends of each range.
    QByteArray bytes = picture(1510, 1, [](int x, int) { return Pixel{50 + x / 10, 100 + (x / 10) % 51, 7, 255}; });
    stretchLevels(bytes, true);
    EXPECT_EQ(at(bytes, 1510, 0, 0), (Pixel{0, 0, 0, 255}));       // red 50, green 100, blue flat
    EXPECT_EQ(at(bytes, 1510, 1509, 0), (Pixel{255, 245, 0, 255})); // red 200, green 148
    EXPECT_EQ(at(bytes, 1510, 750, 0)[0], 128);                     // red 125: 75 × 255 / 150 = 127.5
    EXPECT_EQ(at(bytes, 1510, 500, 0)[1], 255);                     // green 150
}

TEST(Levels, ClipsHalfAPercentAtEachEnd)
{
    // 1000 pixels: 5 at 0 and 5 at 255 are within the clip of 5; the rest spans 40..90.
    QByteArray bytes = picture(1000, 1, [](int x, int) {
        const int v = x < 5 ? 0 : x >= 995 ? 255 : 40 + (x - 5) % 51;
        return Pixel{v, v, v, 255};
    });
    stretchLevels(bytes, true);
    EXPECT_EQ(at(bytes, 1000, 5, 0)[0], 0);     // 40 → 0
    EXPECT_EQ(at(bytes, 1000, 55, 0)[0], 255);  // 90 → 255
    EXPECT_EQ(at(bytes, 1000, 30, 0)[0], 128);  // 65 → 25 × 255 / 50 = 127.5, half away from zero
}

TEST(Levels, LuminanceModeKeepsTheColourBalance)
{
    // Red spans 50..200 and green 25..100: per channel each is stretched alone, but on luminance
    // the same table serves both, so equal inputs give equal outputs.
    const QByteArray bytes = picture(151, 1, [](int x, int) { return Pixel{50 + x, (50 + x) / 2, 0, 255}; });
    QByteArray contrast = bytes, levels = bytes;
    stretchLevels(contrast, false);
    stretchLevels(levels, true);
    // Pixel 10 has red 60; pixel 70 has green 60.
    EXPECT_EQ(at(contrast, 151, 10, 0)[0], at(contrast, 151, 70, 0)[1]);
    EXPECT_NE(at(levels, 151, 10, 0)[0], at(levels, 151, 70, 0)[1]);
    EXPECT_EQ(at(levels, 151, 0, 0)[0], 0);   // red 50 is red's low
    EXPECT_GT(at(contrast, 151, 0, 0)[0], 0); // but above the luminance's low (30)
}

TEST(Levels, FlatPictureTurnsBlack)
{
    // Per channel, low = high = the flat value in each channel. On luminance only a flat grey does;
    // a flat colour is split around its luminance (113 here).
    QByteArray colour = flat(4, 4, {90, 140, 30, 255});
    stretchLevels(colour, true);
    EXPECT_EQ(colour, flat(4, 4, {0, 0, 0, 255}));
    QByteArray grey = flat(4, 4, {77, 77, 77, 255});
    stretchLevels(grey, false);
    EXPECT_EQ(grey, flat(4, 4, {0, 0, 0, 255}));
    QByteArray split = flat(4, 4, {90, 140, 30, 255});
    stretchLevels(split, false);
    EXPECT_EQ(split, flat(4, 4, {0, 255, 0, 255}));
}
