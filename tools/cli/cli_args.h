#pragma once
// Argument parsing shared by the lumetra-cli commands: every bad argument fails with a CliError
// that names it.

#include "cli/command.h"
#include "models/image.h"

#include <QStringList>

namespace lumetra::cli {

// Fails unless exactly count arguments were given.
void expectArguments(const QStringList &args, qsizetype count, const QString &usage);
// A finite number, or a CliError naming what.
double numberArgument(const QString &text, const QString &what);
// A number from 0 to 1.
double toleranceArgument(const QString &text);
// The picture at path, or a CliError naming the path and why it cannot be decoded.
Image decodeArgument(const QString &path);

} // namespace lumetra::cli
