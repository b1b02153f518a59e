/*
 * Builds the list of text presets and applies them to text layers. Each entry holds its two names
 * and a function that first resets the layer's colours, outlines, shadows and box, then applies
 * its own settings, so the result does not depend on the preset applied before. The list is built
 * on first use and shared afterwards.
 */
#include "models/text_presets.h"

namespace lumetra {

namespace {

// Leaves the outline colours, box radius, font, size and curve as they were. A preset that turns
// on an outline or a box must therefore set its outline colour or box radius itself, or it would
// inherit the previous preset's.
void reset(TextLayer &l)
{
    l.color = 0xFFFFFFFF;
    l.color2.reset();
    l.outlineWidth = 0;
    l.outline2Width = 0;
    l.shadows.clear();
    l.boxColor.reset();
}

// Zero offsets centre the blur on the text, so it spreads evenly on all sides.
TextShadowSpec glow(Color color, double blur) { return {color, 0, 0, blur}; }

// Every preset starts from reset() and then applies its own settings.
TextPreset preset(const char *name, const char *english, std::function<void(TextLayer &)> settings)
{
    // The settings are captured by value because the returned function outlives this call's
    // parameter.
    return {QString::fromUtf8(name), QString::fromUtf8(english), [settings](TextLayer &l) {
                reset(l);
                settings(l);
            }};
}

std::vector<TextPreset> buildPresets()
{
    return {
        preset("Simple", "Plain", [](TextLayer &) {}),
        preset("Or royal", "Royal gold", [](TextLayer &l) {
            l.color = 0xFFFFE58A;
            l.color2 = 0xFFB8860B;
            l.outlineColor = 0xFF5A3A00;
            l.outlineWidth = 2;
            // Shadow fields run colour, dx, dy, blur. The colour's top byte sets the strength:
            // 0xAA is 170 of 255, about two thirds.
            l.shadows = {{0xAA000000, 4, 6, 10}};
        }),
        preset("Néon violet", "Purple neon", [](TextLayer &l) {
            l.color = 0xFFF6E8FF;
            // Three centred shadows of growing blur, 8, 22 and 45, build the neon halo from a
            // tight rim to a wide haze.
            l.shadows = {glow(0xFFB44DFF, 8), glow(0xFFB44DFF, 22), glow(0xFF7A00FF, 45)};
        }),
        preset("Néon rose", "Pink neon", [](TextLayer &l) {
            l.color = 0xFFFFE6F3;
            l.shadows = {glow(0xFFFF2DA6, 8), glow(0xFFFF2DA6, 24), glow(0xFFFF0066, 48)};
        }),
        preset("Néon bleu", "Blue neon", [](TextLayer &l) {
            l.color = 0xFFE6FBFF;
            l.shadows = {glow(0xFF00D8FF, 8), glow(0xFF00A2FF, 26), glow(0xFF0050FF, 50)};
        }),
        preset("Autocollant", "Sticker", [](TextLayer &l) {
            l.color = 0xFFFF4F8B;
            l.outlineColor = 0xFFFFFFFF;
            l.outlineWidth = 10;
            l.outline2Color = 0x55000000;
            l.outline2Width = 0;
            l.shadows = {{0x66000000, 0, 8, 14}};
        }),
        preset("Contour noir", "Black outline", [](TextLayer &l) {
            l.color = 0xFFFFFFFF;
            l.outlineColor = 0xFF000000;
            l.outlineWidth = 8;
        }),
        preset("Contour seul", "Outline only", [](TextLayer &l) {
            // Zero alpha makes the fill fully transparent, leaving the outline as the only opaque
            // colour.
            l.color = 0x00000000;
            l.outlineColor = 0xFFFFFFFF;
            l.outlineWidth = 3;
        }),
        preset("Ombre douce", "Soft shadow", [](TextLayer &l) { l.shadows = {{0xCC000000, 0, 6, 18}}; }),
        preset("Relief 3D", "3D relief", [](TextLayer &l) {
            l.color = 0xFFFFF4D6;
            // Eight unblurred copies step diagonally from offset 1.2 to 9.6 to form the solid
            // side. Appending relies on reset() having cleared the list; otherwise applying the
            // preset again would add nine more shadows.
            for (int i = 1; i <= 8; ++i)
                l.shadows.push_back({0xFF8A3FFC, 1.2 * i, 1.2 * i, 0});
            // The soft shadow lies beyond the last step, at 12 and 14 against 9.6.
            l.shadows.push_back({0x99000000, 12, 14, 16});
        }),
        preset("Glitch", "Glitch", [](TextLayer &l) {
            // Two unblurred copies, shifted 5 to the left and 5 to the right, give the
            // split-colour fringes; the text itself keeps the white from reset().
            l.shadows = {{0xFF00F0FF, -5, 0, 0}, {0xFFFF0050, 5, 0, 0}};
        }),
        preset("Feu", "Fire", [](TextLayer &l) {
            l.color = 0xFFFFF176;
            l.color2 = 0xFFFF3D00;
            l.shadows = {glow(0xFFFF6D00, 18), glow(0x99FF1744, 40)};
        }),
        preset("Océan", "Ocean", [](TextLayer &l) {
            l.color = 0xFF7FFFD4;
            l.color2 = 0xFF0057B8;
            l.outlineColor = 0xFFFFFFFF;
            l.outlineWidth = 2;
        }),
        preset("Coucher de soleil", "Sunset", [](TextLayer &l) {
            l.color = 0xFFFFC371;
            l.color2 = 0xFFFF5F6D;
            l.shadows = {{0x88000000, 3, 5, 10}};
        }),
        preset("Chrome", "Chrome", [](TextLayer &l) {
            l.color = 0xFFFFFFFF;
            l.color2 = 0xFF7D8590;
            l.outlineColor = 0xFF2B2F36;
            l.outlineWidth = 2;
            l.shadows = {{0x99000000, 2, 4, 6}};
        }),
        preset("Luxe noir et or", "Black and gold", [](TextLayer &l) {
            l.color = 0xFFFFE08A;
            l.color2 = 0xFFC9922E;
            // Alpha 0xE6 is 230 of 255, so the box is about 90% opaque.
            l.boxColor = 0xE6101010;
            l.boxRadius = 18;
        }),
        preset("Bulle blanche", "White bubble", [](TextLayer &l) {
            l.color = 0xFF1B1B1B;
            l.boxColor = 0xFFFFFFFF;
            l.boxRadius = 60;
        }),
        preset("Bandeau violet", "Purple ribbon", [](TextLayer &l) {
            l.color = 0xFFFFFFFF;
            l.boxColor = 0xFF7B2FF7;
            l.boxRadius = 10;
        }),
        preset("Pastel", "Pastel", [](TextLayer &l) {
            l.color = 0xFFFFD1DC;
            l.color2 = 0xFFC3B1E1;
            l.outlineColor = 0xFFFFFFFF;
            l.outlineWidth = 4;
        }),
        preset("Émeraude", "Emerald", [](TextLayer &l) {
            l.color = 0xFFB9F6CA;
            l.color2 = 0xFF00695C;
            l.outlineColor = 0xFFFFE08A;
            l.outlineWidth = 2;
            l.shadows = {glow(0x8800E676, 20)};
        }),
        preset("Rétro 80", "Retro 80s", [](TextLayer &l) {
            l.color = 0xFFFFE600;
            l.color2 = 0xFFFF00C8;
            l.outlineColor = 0xFF1A0033;
            l.outlineWidth = 4;
            l.shadows = {{0xFF00E5FF, 6, 6, 0}};
        }),
        preset("Craie", "Chalk", [](TextLayer &l) {
            // Slightly translucent white, 238 of 255, with a faint halo at 40% strength.
            l.color = 0xEEFFFFFF;
            l.shadows = {glow(0x66FFFFFF, 3)};
        }),
    };
}

} // namespace

const std::vector<TextPreset> &textPresets()
{
    // The vector is const and lives until the program ends, so references to its entries can be
    // kept.
    static const std::vector<TextPreset> presets = buildPresets();
    return presets;
}

void applyTextPreset(const TextPreset &preset, TextLayer &layer)
{
    // Calling apply alone would restyle the layer but leave the old name in layer.preset; this
    // function keeps the two in step.
    preset.apply(layer);
    layer.preset = preset.name;
}

} // namespace lumetra
