#pragma once
// The system title bar's light or dark look, following the user's app theme setting.

#include <QWidget>

namespace lumetra::platform {

// Windows: reads "AppsUseLightTheme" under the current user's Personalize key and, when it can be
// read, sets the window's immersive dark mode to (value == 0). Elsewhere, and when the value is
// missing: nothing changes.
void applySystemTitleBarTheme(QWidget *window);
// Applies it now and again whenever the desktop's colours change, for the life of the window.
void followSystemTitleBarTheme(QWidget *window);

} // namespace lumetra::platform
