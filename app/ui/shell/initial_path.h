#pragma once
// Which command-line argument the program opens at start.

#include <QString>
#include <QStringList>
#include <optional>

namespace lumetra {

// The first argument, in order, that names an existing file with a picture extension (any case);
// none when no argument qualifies. Other arguments are ignored.
std::optional<QString> chooseInitialPath(const QStringList &arguments);

} // namespace lumetra
