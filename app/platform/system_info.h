#pragma once
// Queries about the system the program runs on.

#include <QString>

namespace lumetra::platform {

// The system locale name, such as "fr_FR".
QString localeName();

} // namespace lumetra::platform
