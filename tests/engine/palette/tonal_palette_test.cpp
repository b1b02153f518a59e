// Reference values: the published test vectors of the reference HCT implementation (Apache-2.0
// material colour utilities: the HCT of pure red, green and blue, and the tonal palette of pure
// blue), and the Material 3 baseline tokens (neutral palette of the seed 0xFF6750A4 at chroma 4,
// tones 10 and 90). Integer colours may differ by one step per channel, as implementations that
// solve the gamut boundary by search do.

#include "palette/tonal_palette.h"

#include <gtest/gtest.h>

namespace lumetra {
namespace {

void expectNear(Color actual, Color expected)
{
    EXPECT_NEAR(redOf(actual), redOf(expected), 1) << std::hex << actual << " vs " << expected;
    EXPECT_NEAR(greenOf(actual), greenOf(expected), 1) << std::hex << actual << " vs " << expected;
    EXPECT_NEAR(blueOf(actual), blueOf(expected), 1) << std::hex << actual << " vs " << expected;
    EXPECT_EQ(alphaOf(actual), 255);
}

TEST(TonalPalette, HctOfPrimaries)
{
    struct Case {
        Color c;
        double hue, chroma, tone;
    };
    for (const Case &k : {Case{0xFFFF0000, 27.408, 113.357, 53.233}, Case{0xFF00FF00, 142.139, 108.410, 87.737},
                          Case{0xFF0000FF, 282.788, 87.230, 32.302}}) {
        const Hct h = hctFromArgb(k.c);
        EXPECT_NEAR(h.hue, k.hue, 0.01) << std::hex << k.c;
        EXPECT_NEAR(h.chroma, k.chroma, 0.01) << std::hex << k.c;
        EXPECT_NEAR(h.tone, k.tone, 0.01) << std::hex << k.c;
    }
}

TEST(TonalPalette, RoundTripsInGamutColours)
{
    for (Color c : {0xFF8A3FFCu, 0xFF1FA35Bu, 0xFFB07B52u, 0xFF7A7F8Cu, 0xFF0000FFu}) {
        const Hct h = hctFromArgb(c);
        expectNear(argbFromHct(h.hue, h.chroma, h.tone), c);
    }
}

TEST(TonalPalette, TonesOfBlue)
{
    const TonalPalette blue = TonalPalette::fromArgb(0xFF0000FF);
    const std::pair<int, Color> tones[] = {{100, 0xFFFFFFFF}, {95, 0xFFF1EFFF}, {90, 0xFFE0E0FF}, {80, 0xFFBEC2FF},
                                           {70, 0xFF9DA3FF},  {60, 0xFF7C84FF}, {50, 0xFF5A64FF}, {40, 0xFF343DFF},
                                           {30, 0xFF0000EF},  {20, 0xFF0001AC}, {10, 0xFF00006E}, {0, 0xFF000000}};
    for (const auto &[tone, expected] : tones) {
        SCOPED_TRACE(tone);
        expectNear(blue.tone(tone), expected);
    }
}

TEST(TonalPalette, BaselineNeutrals)
{
    const TonalPalette neutral(hctFromArgb(0xFF6750A4).hue, 4.0);
    expectNear(neutral.tone(10), 0xFF1C1B1F);
    expectNear(neutral.tone(90), 0xFFE6E1E5);
}

TEST(TonalPalette, SchemeTextContrastsWithSurface)
{
    for (bool dark : {false, true}) {
        const SchemeRoles s = schemeFromSeed(0xFF8A3FFC, dark);
        EXPECT_NEAR(lstarFromArgb(s.onSurface), dark ? 90 : 10, 0.6);
        EXPECT_NEAR(lstarFromArgb(s.surface), dark ? 6 : 98, 0.6);
        EXPECT_NEAR(lstarFromArgb(s.primary), dark ? 80 : 40, 0.6);
        // The neutrals keep the seed's hue.
        EXPECT_NEAR(hctFromArgb(s.onSurface).hue, hctFromArgb(0xFF8A3FFC).hue, 8.0);
    }
}

} // namespace
} // namespace lumetra
