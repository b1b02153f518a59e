#include "ui/theme/theme_animator.h"

#include <QApplication>

namespace lumetra {

ThemeAnimator::ThemeAnimator(QObject *parent) : QObject(parent)
{
    m_fade.setDuration(kDurationMs);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    m_fade.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &t) { QApplication::setPalette(blendPalettes(m_from, m_to, t.toDouble())); });
    connect(&m_fade, &QVariantAnimation::finished, this, &ThemeAnimator::finish);
}

void ThemeAnimator::apply(const Theme &theme)
{
    m_fade.stop();
    m_to = paletteFor(theme);
    m_styleSheet = styleSheetFor(theme);
    finish();
}

void ThemeAnimator::animateTo(const Theme &theme)
{
    m_from = QApplication::palette();
    m_to = paletteFor(theme);
    m_styleSheet = styleSheetFor(theme);
    m_fade.stop();
    m_fade.start();
}

void ThemeAnimator::finish()
{
    QApplication::setPalette(m_to);
    if (qApp->styleSheet() != m_styleSheet)
        qApp->setStyleSheet(m_styleSheet);
}

} // namespace lumetra
