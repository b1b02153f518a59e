#pragma once
// Which command-line arguments the program opens at start.

#include <QString>
#include <QStringList>
#include <optional>

namespace lumetra {

// The first argument, in order, that names an existing file with a picture extension (any case);
// none when no argument qualifies. Other arguments are ignored.
std::optional<QString> chooseInitialPath(const QStringList &arguments);

// The arguments after that first one that qualify the same way, in order: a file manager opens
// several files at once, and these come into the editor as dropped files do.
QStringList pathsAfterInitial(const QStringList &arguments);

} // namespace lumetra
