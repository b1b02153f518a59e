#include "ui/editor/panels/ink_backdrop.h"

#include "ui/theme/theme.h"

namespace lumetra {

namespace {
// Luma above this reads as light letters (0.299 R + 0.587 G + 0.114 B, 0..255).
constexpr double kLightLuma = 140;
// A fill fainter than this leaves the outline to draw the letters.
constexpr int kVisibleAlpha = 0x40;

double luma(Color c) { return 0.299 * redOf(c) + 0.587 * greenOf(c) + 0.114 * blueOf(c); }
} // namespace

Color inkOf(const TextLayerStyle &style)
{
    if (style.boxColor && alphaOf(*style.boxColor) >= kVisibleAlpha)
        return *style.boxColor;
    if (alphaOf(style.color) < kVisibleAlpha && style.outlineWidth > 0)
        return style.outlineColor;
    return style.color2 ? lerpColor(style.color, *style.color2, 0.5) : style.color;
}

Color tileBehind(Color ink)
{
    const Theme &theme = currentTheme();
    const bool wantDark = luma(ink) > kLightLuma;
    if (theme.dark == wantDark)
        return theme.accent.tile;
    // The other mode's tile depends on the accent and the mode only.
    return accentColors(theme.seed, wantDark, themeOverrides(theme.seed, wantDark, theme.colors.onSurface)).tile;
}

} // namespace lumetra
