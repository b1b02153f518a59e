#pragma once
// The application's entry point, called by the host program.

#include <QStringList>

namespace lumetra {

// The arguments after the program path, as the host hands them on. One that is not valid Unicode
// (an unpaired surrogate from a wide command line) becomes an empty string.
QStringList applicationArguments(const QStringList &withProgramPath);

// Runs the application on the given arguments (program path removed); returns the exit status.
int runApplication(const QStringList &arguments);

} // namespace lumetra
