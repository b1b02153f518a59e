// lumetra-cli filter KEY [VALUE] IN OUT: one pixel filter on a picture file, written as PNG.

#include "cli/cli_args.h"
#include "cli/command.h"
#include "render/filter_runner.h"
#include "render/filters/filter_registry.h"
#include "render/filters/fresh_buffer.h"
#include "support/pixel_memory.h"
#include "files/atomic_write.h"
#include "codecs/image_encoder.h"

namespace lumetra::cli {

namespace {

QString knownKeys()
{
    QStringList keys;
    for (const filters::FilterEntry &filter : filters::filterTable())
        keys << QLatin1String(filter.key);
    return keys.join(QStringLiteral(", "));
}

int runFilterCommand(const QStringList &args)
{
    if (args.size() != 3 && args.size() != 4)
        throw CliError(QStringLiteral("expected KEY [VALUE] IN OUT"));
    const QString key = args[0];
    const filters::FilterEntry *filter = filters::findFilter(key);
    if (!filter)
        throw CliError(QStringLiteral("unknown filter \"%1\" (the filters are %2)").arg(key, knownKeys()));
    if (args.size() == 4 && !filter->takesValue)
        throw CliError(QStringLiteral("the filter \"%1\" takes no VALUE").arg(key));
    const double value = args.size() == 4 ? numberArgument(args[1], QStringLiteral("VALUE")) : 1.0;
    const QString in = args[args.size() - 2], out = args[args.size() - 1];

    // At most three pictures' worth of memory at any time: the decoded picture is dropped once
    // the filter has its copy (or has read it), the filter keeps no picture-sized scratch, and the
    // output is encoded where it lies.
    Image source = decodeArgument(in);
    const int width = source.width(), height = source.height();
    const Image result = filters::adoptPixels(filterImage(std::move(source), key, value), width, height);
    releaseIdlePixelMemory(); // the blur's working memory, kept for a next call this process will not make
    if (result.isNull())
        throw CliError(QStringLiteral("the filter produced no picture"));
    writeFileAtomically(out, encodePng(result)); // a failed write leaves whatever was at OUT
    return 0;
}

const CommandRegistration registration({QStringLiteral("filter"), QStringLiteral("KEY [VALUE] IN OUT"), runFilterCommand});

} // namespace

} // namespace lumetra::cli
