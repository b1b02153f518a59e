#pragma once
// The handful of colours every screen uses, derived from the accent colour and the theme.

#include "models/color.h"

#include <array>

namespace lumetra {

// The theme colours the accent colours depend on. primary and surface follow fixed formulas;
// onSurface comes from the tonal palette the theme generates from the accent.
struct ThemeColors {
    Color primary;
    Color surface;
    Color onSurface;
    Color page; // scaffold background
};

// Primary, surface and page colours of the theme for an accent; onSurface is left to the caller.
ThemeColors themeOverrides(Color accent, bool dark, Color onSurface);

struct Accent {
    Color accent;
    Color accentSoft;
    Color text;
    Color line;
    Color muted;
    Color faint;
    Color panel;
    bool dark;
    Color tile;
    Color workspace;
    Color ribbon;
    std::array<Color, 3> titleGradient; // left to right
};

Accent accentColors(Color accent, bool dark, const ThemeColors &theme);

} // namespace lumetra
