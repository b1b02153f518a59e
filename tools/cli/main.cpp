// lumetra-cli COMMAND ARGS...: runs one engine operation on files.

#include "cli/command.h"
#include "resources/font_registry.h"

#include <QGuiApplication>
#include <cstdio>
#include <new>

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

// Known chatter that would add lines to the one-line failures: the codecs' complaints about the
// damaged files we report ourselves, and the platform plugin's notes about a session without a
// display. Everything else, and the standard error stream itself, is left alone.
bool isKnownChatter(const QMessageLogContext &context, const QString &message)
{
    const QLatin1String category(context.category ? context.category : "");
    return category.startsWith(QLatin1String("qt.gui.imageio")) || category.startsWith(QLatin1String("qt.qpa.")) ||
           message.startsWith(QLatin1String("QStandardPaths: "));
}

void printQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg && isKnownChatter(context, message))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(printQtMessage);
    // Rendering text needs fonts, which need a GUI application; no window is ever shown. The
    // minimal platform with the system's font database draws the same pixels as the offscreen one
    // and starts in half the time, which a file manager's thumbnailer feels on every file.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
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
        if (!command.registersFontsItself)
            lumetra::registerBundledFonts();
        try {
            return command.run(args);
        } catch (const std::bad_alloc &) {
            std::fprintf(stderr, "lumetra-cli %s: not enough memory\n", qPrintable(name));
            return 1;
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
