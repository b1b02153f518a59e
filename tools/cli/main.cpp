// lumetra-cli COMMAND ARGS...: runs one engine operation on files.

#include "cli/command.h"
#include "services/font_registry.h"

#include <QGuiApplication>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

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

// Some codec libraries print their complaints straight to stderr. While a command runs, stderr goes
// nowhere, so that a failure reads as the one line we print ourselves.
class QuietStderr {
public:
    QuietStderr()
    {
#ifdef Q_OS_UNIX
        std::fflush(stderr);
        m_saved = dup(2);
        const int null = open("/dev/null", O_WRONLY);
        if (m_saved >= 0 && null >= 0)
            dup2(null, 2);
        if (null >= 0)
            close(null);
#endif
    }
    ~QuietStderr() { restore(); }
    void restore()
    {
#ifdef Q_OS_UNIX
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
        m_saved = -1;
#endif
    }

private:
    int m_saved = -1;
};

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
    lumetra::registerBundledFonts();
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
        QuietStderr quiet;
        try {
            return command.run(args);
        } catch (const std::exception &error) {
            quiet.restore();
            std::fprintf(stderr, "lumetra-cli %s: %s\n", qPrintable(name), error.what());
            return 1;
        } catch (...) {
            quiet.restore();
            std::fprintf(stderr, "lumetra-cli %s: unexpected failure\n", qPrintable(name));
            return 1;
        }
    }
    std::fprintf(stderr, "lumetra-cli: unknown command \"%s\"\n", qPrintable(name));
    printUsage();
    return 2;
}
