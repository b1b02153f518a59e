#pragma once
// Puts the shared settings back to a known state before a widget test.

#include "settings/settings.h"

namespace lumetra::test {

inline void resetSettings(const QString &lang = QStringLiteral("fr"), bool dark = true)
{
    SettingsUpdate all;
    all.accent = QStringLiteral("violet");
    all.dark = dark;
    all.lang = lang;
    all.sidebar = true;
    all.pixelGrid = false;
    Settings::instance().update(all);
    Settings::instance().clearRecentFiles();
}

} // namespace lumetra::test
