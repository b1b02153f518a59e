#pragma once
// Applies a theme to the whole application: the palette fades from the old colours to the new ones
// over 200 ms, then the style sheet of the new theme is set.

#include "ui/theme/theme.h"

#include <QObject>
#include <QPalette>
#include <QVariantAnimation>

namespace lumetra {

class ThemeAnimator : public QObject {
    Q_OBJECT
public:
    explicit ThemeAnimator(QObject *parent = nullptr);

    static constexpr int kDurationMs = 200;

    // At once, without a fade (the first theme).
    void apply(const Theme &theme);
    void animateTo(const Theme &theme);
    bool isRunning() const { return m_fade.state() == QAbstractAnimation::Running; }

private:
    void finish();

    QVariantAnimation m_fade;
    QPalette m_from;
    QPalette m_to;
    QString m_styleSheet;
};

} // namespace lumetra
