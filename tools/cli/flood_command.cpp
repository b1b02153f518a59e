// lumetra-cli flood IN X Y TOLERANCE OUT.png: the flood region from pixel (⌊X⌋, ⌊Y⌋) as a grey mask.

#include "cli/cli_args.h"
#include "cli/cli_mask_png.h"
#include "cli/command.h"
#include "render/flood_fill.h"


namespace lumetra::cli {

namespace {

const QString kUsage = QStringLiteral("IN X Y TOLERANCE OUT.png");

int runFlood(const QStringList &args)
{
    expectArguments(args, 5, kUsage);
    const double x = numberArgument(args[1], QStringLiteral("X"));
    const double y = numberArgument(args[2], QStringLiteral("Y"));
    const double tolerance = toleranceArgument(args[3]);
    const Image image = decodeArgument(args[0]);
    const FillMask mask =
        floodMask(pixelBytes(image), image.width(), image.height(), seedIndex(x), seedIndex(y), tolerance);
    writeMaskPng(mask, image.width(), image.height(), args[4]);
    return 0;
}

const CommandRegistration registration({QStringLiteral("flood"), kUsage, runFlood});

} // namespace

} // namespace lumetra::cli
