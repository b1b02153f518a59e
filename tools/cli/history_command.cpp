// lumetra-cli history IN.ora: the undo steps a project file keeps, each with what it costs in the
// file, after reading them back as the editor does.

#include "cli/cli_args.h"
#include "cli/command.h"
#include "files/file_read.h"
#include "history/memory_budget.h"
#include "project/history_entries.h"
#include "project/project_file.h"
#include "project/project_limits.h"
#include "project/zip_reader.h"

#include <cstdio>

namespace lumetra::cli {

namespace {

const QString kUsage = QStringLiteral("IN.ora");

int runHistory(const QStringList &args)
{
    expectArguments(args, 1, kUsage);
    ProjectHistoryRead history{std::make_shared<TileStore>(defaultHistoryBudget()), {}, {}, {}};
    readProjectFile(args[0], nullptr, nullptr, &history);
    if (history.problem)
        throw CliError(QStringLiteral("the history cannot be read: %1").arg(*history.problem));
    const ZipReader zip(readRegularFile(args[0], kMaxProjectFileBytes), kMaxProjectEntries);
    const std::vector<KeptStepSize> sizes = keptStepSizes(zip);
    std::printf("%zu undo, %zu redo steps\n", history.steps.undo.size(), history.steps.redo.size());
    for (const KeptStepSize &step : sizes)
        std::printf("%s %d %lld bytes\n", step.undo ? "undo" : "redo", step.number, static_cast<long long>(step.bytes));
    return 0;
}

const CommandRegistration registration({QStringLiteral("history"), kUsage, runHistory});

} // namespace

} // namespace lumetra::cli
