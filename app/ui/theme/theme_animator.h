#pragma once
// Applies the shown theme to the whole application's widget palette: during a fade the palette
// moves with the shown colours frame by frame; the style sheet of the new theme is set once the
// fade is over.

#include "ui/theme/theme.h"

#include <QObject>
#include <QPalette>

namespace lumetra {

class ThemeAnimator : public QObject {
    Q_OBJECT
public:
    explicit ThemeAnimator(QObject *parent = nullptr);

    static constexpr int kDurationMs = 200;

    // At once, without a fade (the first theme).
    void apply(const Theme &theme);
    void animateTo(const Theme &theme);
    bool isRunning() const;

private:
    void follow();
    void finish();

    QPalette m_from;
    QPalette m_to;
};

} // namespace lumetra
