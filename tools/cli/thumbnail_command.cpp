// lumetra-cli thumbnail IN OUT SIZE: a PNG of at most SIZE pixels a side of a project or a picture,
// as a file manager's thumbnailer asks for it.

#include "cli/cli_args.h"
#include "cli/command.h"
#include "files/atomic_write.h"
#include "files/file_thumbnail.h"
#include "project/project_png.h"

namespace lumetra::cli {

namespace {

const QString kUsage = QStringLiteral("IN OUT.png SIZE");

// Thumbnailers are asked for 128 to 1024 pixels; larger is a preview, not a thumbnail.
constexpr int kMaxThumbnailSide = 4096;

int sizeArgument(const QString &text)
{
    bool ok = false;
    const int side = text.toInt(&ok);
    if (!ok || side < 1 || side > kMaxThumbnailSide)
        throw CliError(QStringLiteral("SIZE must be a whole number from 1 to %1, not \"%2\"").arg(kMaxThumbnailSide).arg(text));
    return side;
}

int runThumbnail(const QStringList &args)
{
    expectArguments(args, 3, kUsage);
    const QString in = args[0], out = args[1];
    const int side = sizeArgument(args[2]);
    Image thumbnail;
    try {
        thumbnail = fileThumbnail(in, side);
    } catch (const std::exception &error) {
        const QString reason = QString::fromUtf8(error.what());
        // A read failure already names the path.
        throw CliError(reason.contains(in) ? reason : QStringLiteral("%1: %2").arg(in, reason));
    }
    // The project pictures' fast zlib level: a thumbnail is written once and read soon after.
    writeFileAtomically(out, encodeProjectPng(thumbnail)); // a failed write leaves whatever was at OUT
    return 0;
}

// A file manager runs it for every project it shows: the fonts are registered only for a project
// drawn from its layers.
const CommandRegistration registration({QStringLiteral("thumbnail"), kUsage, runThumbnail, true});

} // namespace

} // namespace lumetra::cli
