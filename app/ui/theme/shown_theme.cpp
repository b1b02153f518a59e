/*
 * Holds the one set of colours that screens paint with and moves it from theme to theme. A
 * settings change reaches fadeTo, which starts the animation; each animation value goes through
 * show, which stores the blend and emits changed. jumpTo and finish stop the animation and call
 * show with 1, so listeners hear of every change in the same way.
 */
#include "ui/theme/shown_theme.h"

#include "settings/settings.h"

namespace lumetra {

ShownColors shownColorsOf(const Theme &theme)
{
    return {theme.seed, theme.colors, theme.scheme.onPrimary, theme.accent};
}

ShownColors blendShown(const ShownColors &from, const ShownColors &to, double t)
{
    const auto mix = [t](Color a, Color b) { return lerpColor(a, b, t); };
    // Starting from the target means that a field not mixed below takes its new value at once.
    ShownColors c = to;
    c.seed = mix(from.seed, to.seed);
    c.onPrimary = mix(from.onPrimary, to.onPrimary);
    c.colors.primary = mix(from.colors.primary, to.colors.primary);
    c.colors.surface = mix(from.colors.surface, to.colors.surface);
    c.colors.onSurface = mix(from.colors.onSurface, to.colors.onSurface);
    c.colors.page = mix(from.colors.page, to.colors.page);
    Accent &a = c.accent;
    const Accent &f = from.accent;
    const Accent &g = to.accent;
    a.accent = mix(f.accent, g.accent);
    a.accentSoft = mix(f.accentSoft, g.accentSoft);
    a.text = mix(f.text, g.text);
    a.line = mix(f.line, g.line);
    a.muted = mix(f.muted, g.muted);
    a.faint = mix(f.faint, g.faint);
    a.panel = mix(f.panel, g.panel);
    a.tile = mix(f.tile, g.tile);
    a.workspace = mix(f.workspace, g.workspace);
    a.ribbon = mix(f.ribbon, g.ribbon);
    for (size_t i = 0; i < a.titleGradient.size(); ++i)
        a.titleGradient[i] = mix(f.titleGradient[i], g.titleGradient[i]);
    // A flag cannot be blended, so it flips halfway: 0.49 still gives the old value, 0.5 the new
    // one.
    a.dark = t < 0.5 ? f.dark : g.dark;
    return c;
}

ShownTheme &ShownTheme::instance()
{
    static ShownTheme *theme = new ShownTheme; // lives as long as the process
    return *theme;
}

ShownTheme::ShownTheme()
{
    m_to = currentTheme();
    // All three sets start equal, so the colours are valid before any fade has run.
    m_fromColors = m_toColors = m_shown = shownColorsOf(m_to);
    m_fade.setDuration(kFadeMs);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    m_fade.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &t) { show(t.toDouble()); });
    connect(&Settings::instance(), &Settings::changed, this, [this] { fadeTo(currentTheme()); });
}

void ShownTheme::fadeTo(const Theme &theme)
{
    // The comparison is with the target, so a settings change that leaves seed and brightness
    // alone neither starts a fade nor restarts a running one.
    if (theme.seed == m_to.seed && theme.dark == m_to.dark)
        return;
    // A change during a fade starts from the colours on screen, not from the old theme.
    m_fromColors = m_shown;
    m_to = theme;
    m_toColors = shownColorsOf(theme);
    m_fade.stop();
    // Announces progress 0 before the animation starts; ThemeAnimator relies on that value to
    // record its starting palette.
    show(0.0);
    m_fade.start();
}

void ShownTheme::jumpTo(const Theme &theme)
{
    m_fade.stop();
    m_to = theme;
    m_fromColors = m_toColors = shownColorsOf(theme);
    show(1.0);
}

void ShownTheme::finish()
{
    if (!isFading())
        return;
    m_fade.stop();
    show(1.0);
}

void ShownTheme::show(double t)
{
    m_t = t;
    // The end uses the target colours themselves, so no rounding from the blend remains.
    m_shown = t >= 1.0 ? m_toColors : blendShown(m_fromColors, m_toColors, t);
    emit changed();
}

} // namespace lumetra
