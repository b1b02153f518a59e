/*
 * Reads the locale from the system, so QLocale::setDefault does not change it.
 */
#include "platform/system_info.h"

#include <QLocale>

namespace lumetra::platform {

QString localeName() { return QLocale::system().name(); }

} // namespace lumetra::platform
