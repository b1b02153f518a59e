#pragma once
// The application's entry point, called by the host program.

#include <QStringList>

namespace lumetra {

// Runs the application on the given arguments (program path removed); returns the exit status.
int runApplication(const QStringList &arguments);

} // namespace lumetra
