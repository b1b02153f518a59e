#include "ui/viewer/viewer_colors.h"

#include "services/settings.h"

namespace lumetra {

Accent viewerAccent()
{
    const Settings &settings = Settings::instance();
    const Color a = settings.color();
    // On-surface of the generated theme: a near-white or near-black tinted by the accent.
    const Color onSurface = settings.dark ? lerpColor(0xFFE6E1E9, a, 0.04) : lerpColor(0xFF1D1B20, a, 0.04);
    return accentColors(a, settings.dark, themeOverrides(a, settings.dark, onSurface));
}

} // namespace lumetra
