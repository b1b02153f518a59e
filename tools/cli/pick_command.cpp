// lumetra-cli pick DOC X Y: the colour of the composited document at a point, or none.

#include "cli/cli_args.h"
#include "cli/command.h"
#include "render/raster.h"
#include "cli/cli_document.h"

#include <cstdio>

namespace lumetra::cli {

namespace {

const QString kUsage = QStringLiteral("DOC.json|DOC.ora X Y");

int runPick(const QStringList &args)
{
    expectArguments(args, 3, kUsage);
    // One after the other: the order of a constructor's arguments is unspecified.
    const double x = numberArgument(args[1], QStringLiteral("X"));
    const double y = numberArgument(args[2], QStringLiteral("Y"));
    const QPointF point(x, y);
    const Document doc = readDocumentArgument(args[0]);
    const std::optional<Color> color = pickColor(doc.docSize, doc.background, doc.layers, point);
    std::printf("%s\n", color ? qPrintable(colorToHex(*color)) : "none");
    return 0;
}

const CommandRegistration registration({QStringLiteral("pick"), kUsage, runPick});

} // namespace

} // namespace lumetra::cli
