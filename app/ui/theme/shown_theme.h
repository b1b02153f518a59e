#pragma once
// The theme colours on screen. A settings change fades them from the old theme to the new one over
// 200 ms, and every screen paints from here and refreshes on changed(): palettes, style sheets,
// the title-bar gradient and painted glyphs all move together, frame by frame, and no screen keeps
// a colour of the previous theme.

#include "ui/theme/theme.h"

#include <QColor>
#include <QObject>
#include <QVariantAnimation>

namespace lumetra {

// The colours a screen may paint with, blended between two themes while a fade runs.
struct ShownColors {
    Color seed = 0; // the settings' accent colour
    ThemeColors colors{};
    Color onPrimary = 0;
    Accent accent{};
};

ShownColors shownColorsOf(const Theme &theme);
ShownColors blendShown(const ShownColors &from, const ShownColors &to, double t);

class ShownTheme : public QObject {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 200;

    // Created on first use; from then on it follows the settings.
    static ShownTheme &instance();

    const ShownColors &colors() const { return m_shown; }
    const Accent &accent() const { return m_shown.accent; }
    QColor seed() const { return toQColor(m_shown.seed); }
    // The theme being faded to (or shown, once the fade is over).
    const Theme &target() const { return m_to; }
    // 0 at the start of a fade, 1 when it is over.
    double progress() const { return m_t; }
    bool isFading() const { return m_fade.state() == QAbstractAnimation::Running; }

    // Starts a fade to theme from what is on screen now; nothing when it is already the target.
    void fadeTo(const Theme &theme);
    // Shows theme at once.
    void jumpTo(const Theme &theme);
    // Ends a running fade on its target.
    void finish();

signals:
    // Once per frame of a fade, and once when a theme is shown at once.
    void changed();

private:
    ShownTheme();
    void show(double t);

    Theme m_to;
    ShownColors m_fromColors;
    ShownColors m_toColors;
    ShownColors m_shown;
    double m_t = 1.0;
    QVariantAnimation m_fade;
};

// Shorthands for painting code.
inline const Accent &shownAccent() { return ShownTheme::instance().accent(); }

} // namespace lumetra
