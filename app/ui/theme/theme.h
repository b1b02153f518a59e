#pragma once
// The light or dark theme generated from the accent colour: the tonal-spot scheme of the seed with
// the primary and surface colours of our own, the page background, and the accent colours every
// screen uses. The screens read the current one while they paint, so a settings change shows at
// the next repaint.

#include "palette/accent.h"
#include "palette/tonal_palette.h"

#include <QPalette>
#include <QString>

namespace lumetra {

struct Theme {
    bool dark = true;
    Color seed = 0;
    SchemeRoles scheme{};
    ThemeColors colors{};
    Accent accent{};
};

// Pure: the theme of a seed colour and brightness.
Theme themeFor(Color seed, bool dark);

// The theme of the current settings (computed once per seed and brightness).
const Theme &currentTheme();
// The accent colours of the current settings.
inline const Accent &currentAccent() { return currentTheme().accent; }

// The widget palette of a theme; blend mixes from one palette to the next (t in 0..1).
QPalette paletteFor(const Theme &theme);
QPalette blendPalettes(const QPalette &from, const QPalette &to, double t);

// Metrics that colours alone do not give: slider track 3 high with a 12-radius handle, compact
// controls, tooltips in the theme colours.
QString styleSheetFor(const Theme &theme);

} // namespace lumetra
