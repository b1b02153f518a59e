#pragma once
// The single-field settings changes the title bar and the settings dialog make.

#include "settings/settings.h"

namespace lumetra {

inline void setLanguage(const QString &lang)
{
    SettingsUpdate change;
    change.lang = lang;
    Settings::instance().update(change);
}

inline void setAccent(const QString &accent)
{
    SettingsUpdate change;
    change.accent = accent;
    Settings::instance().update(change);
}

inline void setDark(bool dark)
{
    SettingsUpdate change;
    change.dark = dark;
    Settings::instance().update(change);
}

} // namespace lumetra
