/*
 * Turns command-line strings into checked values, reporting a wrong count, an unusable number or
 * an undecodable picture as a CliError for the user to read.
 */
#include "cli/cli_args.h"

#include "codecs/image_decoder.h"

#include <cmath>

namespace lumetra::cli {

void expectArguments(const QStringList &args, qsizetype count, const QString &usage)
{
    if (args.size() != count)
        throw CliError(QStringLiteral("expected %1 arguments: %2").arg(count).arg(usage));
}

double numberArgument(const QString &text, const QString &what)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw CliError(QStringLiteral("%1 must be a number, not \"%2\"").arg(what, text));
    return value;
}

double toleranceArgument(const QString &text)
{
    const double value = numberArgument(text, QStringLiteral("TOLERANCE"));
    // Both ends are allowed. NaN would pass these two comparisons, but numberArgument has already
    // refused it.
    if (value < 0 || value > 1)
        throw CliError(QStringLiteral("TOLERANCE must be between 0 and 1, not %1").arg(text));
    return value;
}

Image decodeArgument(const QString &path)
{
    try {
        return decodeFile(path);
    } catch (const DecodeError &error) {
        const QString reason = QString::fromUtf8(error.what());
        // A read failure already names the path.
        throw CliError(reason.contains(path) ? reason : QStringLiteral("%1: %2").arg(path, reason));
    }
}

} // namespace lumetra::cli
