#pragma once
// Puts the shared settings back to a known state before a widget test.

#include "services/settings.h"

namespace lumetra::test {

inline void resetSettings(const QString &lang = QStringLiteral("fr"), bool dark = true)
{
    Settings::instance().update({.accent = QStringLiteral("violet"), .dark = dark, .lang = lang, .sidebar = true});
}

} // namespace lumetra::test
