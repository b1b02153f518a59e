/*
 * Builds a complete theme from a seed colour and a brightness, and turns a theme into what Qt
 * widgets understand: a palette and a style sheet. currentTheme picks the theme for the settings
 * and keeps each one it has built; the other functions depend only on their arguments.
 */
#include "ui/theme/theme.h"

#include "settings/settings.h"

#include <QColor>
#include <map>

namespace lumetra {

Theme themeFor(Color seed, bool dark)
{
    Theme t;
    t.dark = dark;
    t.seed = seed;
    // The order matters: the overrides need the scheme's onSurface, and the accent colours need
    // the finished overrides.
    t.scheme = schemeFromSeed(seed, dark);
    t.colors = themeOverrides(seed, dark, t.scheme.onSurface);
    // Copied back so that the scheme and the colours agree on primary and surface, whichever of
    // the two a reader uses.
    t.scheme.primary = t.colors.primary;
    t.scheme.surface = t.colors.surface;
    t.accent = accentColors(seed, dark, t.colors);
    return t;
}

const Theme &currentTheme()
{
    static std::map<std::pair<Color, bool>, Theme> cache; // ten accents × two modes at most
    const Settings &s = Settings::instance();
    const auto key = std::make_pair(s.color(), s.dark);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, themeFor(key.first, key.second)).first;
    // The reference stays valid while further themes are added, because a std::map does not move
    // its entries and nothing is erased here.
    return it->second;
}

QPalette paletteFor(const Theme &theme)
{
    const SchemeRoles &s = theme.scheme;
    const auto c = [](Color v) { return toQColor(v); };
    QPalette p;
    const QColor text = c(s.onSurface);
    const QColor disabledText = c(withAlpha(s.onSurface, 0.38));
    p.setColor(QPalette::Window, c(theme.colors.page));
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, c(theme.colors.surface));
    p.setColor(QPalette::AlternateBase, c(theme.accent.tile));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, c(theme.colors.surface));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, c(s.error));
    p.setColor(QPalette::Highlight, c(theme.colors.primary));
    p.setColor(QPalette::HighlightedText, c(s.onPrimary));
    p.setColor(QPalette::Link, c(theme.colors.primary));
    p.setColor(QPalette::ToolTipBase, c(theme.dark ? 0xFF2E2B36 : 0xFF3A3742));
    p.setColor(QPalette::ToolTipText, QColor(Qt::white));
    p.setColor(QPalette::PlaceholderText, c(theme.accent.muted));
    p.setColor(QPalette::Mid, c(s.outline));
    p.setColor(QPalette::Midlight, c(theme.accent.tile));
    p.setColor(QPalette::Dark, c(s.surfaceVariant));
    p.setColor(QPalette::Light, c(theme.accent.tile));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0, 90));
    // Has to come after the calls above: setColor without a group writes all the groups, and would
    // overwrite the disabled text colour.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    return p;
}

// Mixes each group and role separately, since the disabled group has text colours of its own. Only
// colours are blended, with alpha included because rgba() carries it.
QPalette blendPalettes(const QPalette &from, const QPalette &to, double t)
{
    const auto mix = [t](const QColor &a, const QColor &b) {
        return toQColor(lerpColor(a.rgba(), b.rgba(), t));
    };
    QPalette p = to;
    for (int g = 0; g < int(QPalette::NColorGroups); ++g) {
        const auto group = QPalette::ColorGroup(g);
        for (int r = 0; r < int(QPalette::NColorRoles); ++r) {
            const auto role = QPalette::ColorRole(r);
            // NoRole lies inside the counted range but stands for no colour.
            if (role == QPalette::NoRole)
                continue;
            p.setColor(group, role, mix(from.color(group, role), to.color(group, role)));
        }
    }
    return p;
}

QString styleSheetFor(const Theme &theme)
{
    // HexArgb writes the alpha first, as #AARRGGBB. The track needs it, being the primary colour
    // at 30 % opacity; the tooltip colour is opaque and uses the short form.
    const QString primary = toQColor(theme.colors.primary).name(QColor::HexArgb);
    const QString track = toQColor(withAlpha(theme.colors.primary, 0.3)).name(QColor::HexArgb);
    // %1 is the primary colour, %2 the track and %3 the tooltip background, the same pair of
    // values as ToolTipBase in paletteFor. The negative margins let the 12 px handle stand out
    // over the 3 px groove: 3 + 5 + 5 leaves 13 px across. The filled part is the sub-page on a
    // horizontal slider but the add-page on a vertical one.
    return QStringLiteral(
               "QToolTip { color: #ffffff; background-color: %3; border: none; padding: 4px 8px; border-radius: 4px; }"
               "QSlider::groove:horizontal { height: 3px; background: %2; border-radius: 1px; }"
               "QSlider::sub-page:horizontal { height: 3px; background: %1; border-radius: 1px; }"
               "QSlider::handle:horizontal { background: %1; width: 12px; height: 12px; margin: -5px 0; border-radius: 6px; }"
               "QSlider::groove:vertical { width: 3px; background: %2; border-radius: 1px; }"
               "QSlider::add-page:vertical { width: 3px; background: %1; border-radius: 1px; }"
               "QSlider::handle:vertical { background: %1; width: 12px; height: 12px; margin: 0 -5px; border-radius: 6px; }")
        .arg(primary, track, toQColor(theme.dark ? 0xFF2E2B36 : 0xFF3A3742).name());
}

} // namespace lumetra
