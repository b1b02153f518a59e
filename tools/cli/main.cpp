// lumetra-cli COMMAND ARGS...: runs one engine operation on files.

#include "cli/command.h"

#include <QGuiApplication>
#include <cstdio>

namespace lumetra::cli {

namespace {
std::vector<Command> &registry()
{
    static std::vector<Command> list;
    return list;
}
} // namespace

CommandRegistration::CommandRegistration(Command command) { registry().push_back(std::move(command)); }

const std::vector<Command> &commands() { return registry(); }

} // namespace lumetra::cli

namespace {

void printUsage()
{
    std::fprintf(stderr, "usage: lumetra-cli COMMAND ARGS...\n");
    for (const auto &command : lumetra::cli::commands())
        std::fprintf(stderr, "  lumetra-cli %s %s\n", qPrintable(command.name), qPrintable(command.usage));
}

} // namespace

// Qt's own warnings (codec complaints, runtime folders) would add lines to the one-line failures.
void dropQtChatter(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

int main(int argc, char *argv[])
{
    qInstallMessageHandler(dropQtChatter);
    // Rendering text needs fonts, which need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QGuiApplication::arguments();
    args.removeFirst();
    if (args.isEmpty()) {
        printUsage();
        return 2;
    }
    const QString name = args.takeFirst();
    for (const auto &command : lumetra::cli::commands()) {
        if (command.name != name)
            continue;
        try {
            return command.run(args);
        } catch (const std::exception &error) {
            std::fprintf(stderr, "lumetra-cli %s: %s\n", qPrintable(name), error.what());
            return 1;
        } catch (...) {
            std::fprintf(stderr, "lumetra-cli %s: unexpected failure\n", qPrintable(name));
            return 1;
        }
    }
    std::fprintf(stderr, "lumetra-cli: unknown command \"%s\"\n", qPrintable(name));
    printUsage();
    return 2;
}
