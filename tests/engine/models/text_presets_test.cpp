/*
 * Checks the table of text presets and what applying one does to a text layer. applyTextPreset
 * writes a look over whatever the layer already has, so the tests apply several presets in a row
 * to the same layer: what one leaves behind must be cleared, replaced or kept on purpose by the
 * next.
 */
#include "models/text_presets.h"

#include <gtest/gtest.h>

using namespace lumetra;

namespace {
const TextPreset &presetNamed(const char *name)
{
    for (const TextPreset &p : textPresets())
        if (p.name == QString::fromUtf8(name))
            return p;
    // An unknown name throws, which fails the test that asked for it.
    throw std::runtime_error(name);
}
} // namespace

TEST(TextPresets, TwentyTwoInOrder)
{
    const auto &list = textPresets();
    ASSERT_EQ(list.size(), 22u);
    EXPECT_EQ(list.front().name, QStringLiteral("Simple"));
    EXPECT_EQ(list.front().english, QStringLiteral("Plain"));
    EXPECT_EQ(list[9].english, QStringLiteral("3D relief"));
    EXPECT_EQ(list.back().name, QStringLiteral("Craie"));
}

TEST(TextPresets, ResetKeepsRememberedColoursAndRadius)
{
    TextLayer layer(1, QStringLiteral("t"), QStringLiteral("Bonjour"));
    applyTextPreset(presetNamed("Contour noir"), layer);
    applyTextPreset(presetNamed("Bulle blanche"), layer);
    applyTextPreset(presetNamed("Simple"), layer);
    EXPECT_EQ(layer.color, 0xFFFFFFFFu);
    EXPECT_EQ(layer.outlineWidth, 0);
    EXPECT_EQ(layer.outlineColor, 0xFF000000u); // remembered for the next outline
    // A box is off when it has no colour, an outline when its width is 0. The radius and the
    // outline's colour therefore survive the reset without being drawn.
    EXPECT_FALSE(layer.boxColor.has_value());
    EXPECT_EQ(layer.boxRadius, 60);
    EXPECT_EQ(layer.preset, QStringLiteral("Simple"));
}

TEST(TextPresets, PresetsChangeOnlyTheLook)
{
    TextLayer layer(1, QStringLiteral("t"), QStringLiteral("Bonjour"), 40, 60);
    layer.font = QStringLiteral("Pacifico");
    layer.fontSize = 77;
    layer.align = TextAlign::left;
    layer.curve = 0.4;
    // The layer is not reset between presets, so a change to the text or its layout made by any of
    // them would still show in the checks.
    for (const TextPreset &p : textPresets()) {
        applyTextPreset(p, layer);
        EXPECT_EQ(layer.text, QStringLiteral("Bonjour"));
        EXPECT_EQ(layer.font, QStringLiteral("Pacifico"));
        EXPECT_EQ(layer.fontSize, 77);
        EXPECT_EQ(layer.align, TextAlign::left);
        EXPECT_EQ(layer.curve, 0.4);
        EXPECT_EQ(layer.x, 40);
        EXPECT_EQ(layer.preset, p.name);
    }
}

TEST(TextPresets, ReliefHasNineShadowsAndStickerNoSecondOutline)
{
    TextLayer layer(1, QStringLiteral("t"), QStringLiteral("x"));
    applyTextPreset(presetNamed("Relief 3D"), layer);
    ASSERT_EQ(layer.shadows.size(), 9u);
    EXPECT_DOUBLE_EQ(layer.shadows[7].dx, 9.6);
    EXPECT_EQ(layer.shadows[8], (TextShadowSpec{0x99000000, 12, 14, 16}));
    applyTextPreset(presetNamed("Autocollant"), layer);
    EXPECT_EQ(layer.outline2Color, 0x55000000u);
    EXPECT_EQ(layer.outline2Width, 0);
    // The same layer had nine shadows a moment ago: a preset replaces the list and does not add to
    // it.
    EXPECT_EQ(layer.shadows.size(), 1u);
}
