/*
 * Checks the colour matrices that picture adjustments are turned into. A matrix has four rows of
 * five entries, stored row by row: the weights of red, green, blue and alpha, then an offset in
 * 0..255 units. The elementary matrices are checked by their entries or by their effect on a
 * pixel, and multiply by the order in which it applies its two operands. matrixFor, which makes
 * one matrix from a whole Adjust, is then compared with a chain built from those same functions,
 * so a mistake in one of them can show in several tests.
 */
#include "models/adjust.h"

#include <gtest/gtest.h>

using namespace lumetra;

namespace {

void expectMatrixNear(const ColorMatrix &actual, const ColorMatrix &expected, double tolerance = 1e-9)
{
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "entry " << i;
}

// Applies a matrix to an RGBA pixel in 0..255 units.
std::array<double, 4> apply(const ColorMatrix &m, std::array<double, 4> p)
{
    std::array<double, 4> out{};
    // The result is neither rounded nor clamped, so the tests can compare exact values even where
    // a channel leaves 0..255.
    for (int r = 0; r < 4; ++r)
        out[r] = m[r * 5] * p[0] + m[r * 5 + 1] * p[1] + m[r * 5 + 2] * p[2] + m[r * 5 + 3] * p[3] + m[r * 5 + 4];
    return out;
}

} // namespace

TEST(Adjust, ElementaryMatricesHaveTheirFactorsAndOffsets)
{
    struct Case {
        const char *name;
        ColorMatrix matrix;
        double factor, offR, offG, offB;
    };
    // Brightness adds 153 per unit: 0.5 × 153 = 76.5. Contrast scales around 128, so its offset is
    // 128 × (1 - factor): 128 × (1 - 2.5) = -192 and 128 × (1 - 0.1) = 115.2.
    const Case cases[] = {
        {"brightness 0.5", brightness(0.5), 1, 76.5, 76.5, 76.5},
        {"brightness -1", brightness(-1), 1, -153, -153, -153},
        {"contrast 1", contrast(1), 2.5, -192, -192, -192},
        {"contrast -1", contrast(-1), 0.1, 115.2, 115.2, 115.2},
        {"warmth 1", warmth(1), 1, 30, 9, -30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.matrix[0], c.factor, 1e-9);
        EXPECT_NEAR(c.matrix[6], c.factor, 1e-9);
        EXPECT_NEAR(c.matrix[12], c.factor, 1e-9);
        EXPECT_NEAR(c.matrix[4], c.offR, 1e-9);
        EXPECT_NEAR(c.matrix[9], c.offG, 1e-9);
        EXPECT_NEAR(c.matrix[14], c.offB, 1e-9);
        EXPECT_EQ(c.matrix[18], 1);
    }
}

TEST(Adjust, MultiplyAppliesTheRightMatrixFirst)
{
    // brightness then contrast: (p + d)·c + o, not p·c + o + d.
    const ColorMatrix m = multiply(contrast(1), brightness(0.5));
    const auto out = apply(m, {100, 100, 100, 255});
    // (100 + 76.5) × 2.5 - 192 = 249.25. The other order would give 100 × 2.5 - 192 + 76.5 =
    // 134.5, so the check tells them apart.
    EXPECT_NEAR(out[0], (100 + 76.5) * 2.5 - 192, 1e-9);
    EXPECT_NEAR(out[3], 255, 1e-9);
}

TEST(Adjust, HueHalfTurnTwiceIsIdentity)
{
    expectMatrixNear(multiply(hue(180), hue(180)), kIdentityMatrix, 1e-4);
}

TEST(Adjust, SaturationMinusOneGivesGrey)
{
    const auto out = apply(saturation(-1), {200, 50, 10, 255});
    EXPECT_NEAR(out[0], out[1], 1e-9);
    EXPECT_NEAR(out[1], out[2], 1e-9);
    EXPECT_NEAR(out[0], 0.2126 * 200 + 0.7152 * 50 + 0.0722 * 10, 1e-9);
}

TEST(Adjust, PresetTableHasFourteenEntriesInOrder)
{
    const auto &table = presets();
    ASSERT_EQ(table.size(), 14u);
    const char *english[] = {"None",    "Black & white", "Contrast B&W", "Sepia",       "Vintage",
                             "Vivid",   "Golden",        "Cool",         "Cinema",      "Faded",
                             "Night",   "Powder pink",   "Dream purple", "Inverted"};
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(table[i].english, QString::fromUtf8(english[i]));
    EXPECT_EQ(table[0].key, QStringLiteral("Aucun"));
    EXPECT_EQ(table[3].key, QStringLiteral("Sépia"));
    EXPECT_EQ(table[13].key, QStringLiteral("Inversé"));
}

TEST(Adjust, MatrixForWeighsThePresetByStrength)
{
    Adjust a;
    a.preset = QStringLiteral("Sépia");
    a.strength = 0.5;
    const ColorMatrix m = matrixFor(a);
    // Strength mixes the preset with the identity, entry by entry. At 0.5 the diagonal entry lies
    // halfway between 1 and the preset's 0.393, (1 + 0.393) / 2 = 0.6965, and the entries beside
    // it are half the preset's.
    EXPECT_NEAR(m[0], 0.6965, 1e-9);
    EXPECT_NEAR(m[1], 0.3845, 1e-9);
    EXPECT_NEAR(m[2], 0.0945, 1e-9);
    EXPECT_NEAR(m[18], 1, 1e-9);
}

TEST(Adjust, MatrixForAppliesHueThenSaturationWarmthContrastBrightness)
{
    Adjust a;
    a.hue = 30;
    a.saturation = 0.4;
    a.warmth = -0.3;
    a.contrast = 0.2;
    a.brightness = 0.1;
    const ColorMatrix expected =
        multiply(brightness(0.1), multiply(contrast(0.2), multiply(warmth(-0.3), multiply(saturation(0.4), hue(30)))));
    expectMatrixNear(matrixFor(a), expected);
}

TEST(Adjust, NeutralAndDefault)
{
    struct Case {
        const char *name;
        Adjust adjust;
        bool neutral, isDefault;
    };
    Adjust blurOnly;
    blurOnly.blur = 5;
    Adjust unknownPreset;
    unknownPreset.preset = QStringLiteral("Inconnu");
    Adjust tinted;
    tinted.hue = 1;
    // neutral() looks at colour alone, so a blur leaves it true, while isDefault() counts the blur
    // too. An unknown preset is not neutral although its matrix is the identity, so neutral()
    // cannot be replaced by a comparison of matrices.
    const Case cases[] = {
        {"new", Adjust{}, true, true},
        {"blur only", blurOnly, true, false},
        {"unknown preset", unknownPreset, false, false},
        {"hue", tinted, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.adjust.neutral(), c.neutral);
        EXPECT_EQ(c.adjust.isDefault(), c.isDefault);
    }
    expectMatrixNear(matrixFor(unknownPreset), kIdentityMatrix);
    expectMatrixNear(matrixFor(blurOnly), kIdentityMatrix);
}
