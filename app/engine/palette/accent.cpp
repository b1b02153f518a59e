/*
 * Mixes one accent colour with fixed light or dark bases. themeOverrides builds the theme's
 * colours, and accentColors then takes primary, surface and onSurface from such a theme and
 * derives the rest from the accent. Neither keeps any state.
 */
#include "palette/accent.h"

namespace lumetra {

namespace {
constexpr Color kWhite = 0xFFFFFFFF;
constexpr Color kBlack = 0xFF000000;
} // namespace

ThemeColors themeOverrides(Color a, bool dark, Color onSurface)
{
    if (dark)
        return {lerpColor(a, kWhite, 0.35), lerpColor(0xFF17151C, a, 0.06), onSurface, lerpColor(0xFF0F0E12, a, 0.05)};
    return {a, lerpColor(kWhite, a, 0.03), onSurface, lerpColor(0xFFD9D6DF, a, 0.05)};
}

Accent accentColors(Color a, bool dark, const ThemeColors &theme)
{
    Accent out{};
    out.accent = theme.primary;
    out.accentSoft = withAlpha(a, 0.27);
    out.text = theme.onSurface;
    out.line = withAlpha(theme.onSurface, 0.12);
    out.muted = withAlpha(theme.onSurface, 0.62);
    out.faint = withAlpha(theme.onSurface, 0.38);
    out.panel = theme.surface;
    out.dark = dark;
    out.tile = dark ? lerpColor(0xFF26232D, a, 0.08) : lerpColor(0xFFF1EFF5, a, 0.06);
    // Same mix as the page colour in themeOverrides, for dark and light alike; change both
    // together or they drift apart.
    out.workspace = dark ? lerpColor(0xFF0F0E12, a, 0.05) : lerpColor(0xFFD9D6DF, a, 0.05);
    out.ribbon = dark ? lerpColor(a, kBlack, 0.45) : lerpColor(a, kWhite, 0.82);
    out.titleGradient = {lerpColor(a, kBlack, 0.25), a, lerpColor(a, kWhite, 0.12)};
    return out;
}

} // namespace lumetra
