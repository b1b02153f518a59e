// lumetra-cli filter KEY [VALUE] IN OUT: one pixel filter on a picture file, written as PNG.

#include "cli/command.h"
#include "render/filter_runner.h"
#include "render/filters/filter_registry.h"
#include "services/atomic_write.h"
#include "services/image_decoder.h"
#include "services/image_encoder.h"

namespace lumetra::cli {

namespace {

bool isKnownKey(const QString &key) { return filters::findKernel(key) != nullptr; }

int runFilterCommand(const QStringList &args)
{
    if (args.size() != 3 && args.size() != 4)
        throw CliError(QStringLiteral("expected KEY [VALUE] IN OUT"));
    const QString key = args[0];
    if (!isKnownKey(key))
        throw CliError(QStringLiteral("unknown filter \"%1\"").arg(key));
    double value = 1.0;
    if (args.size() == 4) {
        bool ok = false;
        value = args[1].toDouble(&ok);
        if (!ok)
            throw CliError(QStringLiteral("the value \"%1\" is not a number").arg(args[1]));
    }
    const QString in = args[args.size() - 2], out = args[args.size() - 1];

    Image source;
    try {
        source = decodeFile(in);
    } catch (const DecodeError &error) {
        throw CliError(QStringLiteral("%1: %2").arg(in, QString::fromUtf8(error.what())));
    }
    const RgbaBuffer bytes = runFilterKernel({source.rgbaBytes(), source.width(), source.height(), key, value});
    const Image result = Image::fromRgbaBytes(bytes, source.width(), source.height());
    if (result.isNull())
        throw CliError(QStringLiteral("the filter produced no picture"));

    writeFileAtomically(out, encodePng(result)); // a failed write leaves whatever was at OUT
    return 0;
}

const CommandRegistration registration({QStringLiteral("filter"), QStringLiteral("KEY [VALUE] IN OUT"), runFilterCommand});

} // namespace

} // namespace lumetra::cli
