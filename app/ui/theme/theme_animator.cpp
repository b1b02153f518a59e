/*
 * Listens to ShownTheme and carries its progress over to the application's palette. It keeps no
 * clock of its own: progress 0 fixes both ends, values in between blend them, and 1 sets the final
 * palette and style sheet.
 */
#include "ui/theme/theme_animator.h"

#include "ui/theme/shown_theme.h"

#include <QApplication>

namespace lumetra {

ThemeAnimator::ThemeAnimator(QObject *parent) : QObject(parent)
{
    static_assert(kDurationMs == ShownTheme::kFadeMs);
    connect(&ShownTheme::instance(), &ShownTheme::changed, this, &ThemeAnimator::follow);
}

void ThemeAnimator::apply(const Theme &theme)
{
    // Must come first, because finish reads the style sheet's theme from target().
    ShownTheme::instance().jumpTo(theme);
    m_to = paletteFor(theme);
    finish();
}

void ThemeAnimator::animateTo(const Theme &theme) { ShownTheme::instance().fadeTo(theme); }

bool ThemeAnimator::isRunning() const { return ShownTheme::instance().isFading(); }

void ThemeAnimator::follow()
{
    const ShownTheme &shown = ShownTheme::instance();
    if (shown.progress() <= 0.0) { // a fade starts from whatever is on screen
        // When a fade is interrupted, this is the half-blended palette, so the next fade continues
        // without a jump.
        m_from = QApplication::palette();
        m_to = paletteFor(shown.target());
    }
    if (shown.progress() >= 1.0) {
        m_to = paletteFor(shown.target());
        finish();
        return;
    }
    QApplication::setPalette(blendPalettes(m_from, m_to, shown.progress()));
}

void ThemeAnimator::finish()
{
    QApplication::setPalette(m_to);
    const QString styleSheet = styleSheetFor(ShownTheme::instance().target());
    // Setting a style sheet restyles all widgets, so an unchanged one is skipped.
    if (qApp->styleSheet() != styleSheet)
        qApp->setStyleSheet(styleSheet);
}

} // namespace lumetra
