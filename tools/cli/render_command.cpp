// lumetra-cli render DOC.json OUT: the document exported exactly as the editor's save does.

#include "cli/cli_args.h"
#include "cli/command.h"
#include "services/document_json.h"
#include "services/file_export.h"

#include <cstdio>

namespace lumetra::cli {

namespace {

const QString kUsage = QStringLiteral("DOC.json OUT");

int runRender(const QStringList &args)
{
    expectArguments(args, 2, kUsage);
    const Document doc = readDocumentFile(args[0]);
    const QString written = exportDocumentTo(doc.background, doc.layers, doc.docSize, args[1]);
    std::printf("%s\n", qPrintable(written));
    return 0;
}

const CommandRegistration registration({QStringLiteral("render"), kUsage, runRender});

} // namespace

} // namespace lumetra::cli
