// lumetra-cli render DOC OUT: the document (description, project or picture) exported as the editor
// saves it.

#include "cli/cli_args.h"
#include "cli/command.h"
#include "cli/cli_document.h"
#include "files/file_export.h"

#include <cstdio>

namespace lumetra::cli {

namespace {

const QString kUsage = QStringLiteral("DOC.json|DOC.ora|PICTURE OUT");

int runRender(const QStringList &args)
{
    expectArguments(args, 2, kUsage);
    const Document doc = readDocumentArgument(args[0]);
    const QString written = exportDocumentTo(doc.background, doc.layers, doc.docSize, args[1]);
    std::printf("%s\n", qPrintable(written));
    return 0;
}

const CommandRegistration registration({QStringLiteral("render"), kUsage, runRender});

} // namespace

} // namespace lumetra::cli
