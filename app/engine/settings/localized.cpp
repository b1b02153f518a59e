/*
 * Picks by the language set at the moment of the call, so texts fetched earlier keep theirs.
 */
#include "settings/localized.h"

#include "settings/settings.h"

namespace lumetra {

QString localized(const QString &fr, const QString &en)
{
    return Settings::instance().lang == QLatin1String("fr") ? fr : en;
}

} // namespace lumetra
