// lumetra-cli project DOC OUT.ora: the document written as a layered project file, as the editor's
// "Save project" does.

#include "cli/cli_args.h"
#include "cli/cli_document.h"
#include "cli/command.h"
#include "project/project_file.h"

#include <cstdio>

namespace lumetra::cli {

namespace {

const QString kUsage = QStringLiteral("DOC.json|DOC.ora OUT.ora");

int runProject(const QStringList &args)
{
    expectArguments(args, 2, kUsage);
    if (!isProjectPath(args[1]))
        throw CliError(QStringLiteral("OUT must end in .ora"));
    const Document doc = readDocumentArgument(args[0]);
    const ProjectWriteStats stats = writeProjectFile(doc, args[1]);
    std::printf("%s (%d pictures)\n", qPrintable(args[1]), stats.layersEncoded);
    return 0;
}

const CommandRegistration registration({QStringLiteral("project"), kUsage, runProject});

} // namespace

} // namespace lumetra::cli
