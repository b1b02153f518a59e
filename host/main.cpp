// The ORVEL LUMETRA program: creates the Qt application and hands the arguments on. The
// application shows the window once its first frame is ready.

#include "ui/application.h"

#include <QApplication>

#ifdef Q_OS_WIN
#include <windows.h>
#include <cstdio>
#include <io.h>
#endif

#ifdef Q_OS_WIN
namespace {

// Output reaches the console of a parent shell when there is one; a debugged run gets its own.
void attachConsole()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS) || (IsDebuggerPresent() && AllocConsole())) {
        FILE *stream = nullptr;
        if (freopen_s(&stream, "CONOUT$", "w", stdout) != 0)
            stream = nullptr;
        if (freopen_s(&stream, "CONOUT$", "w", stderr) != 0)
            _dup2(_fileno(stdout), 2);
    }
}

} // namespace
#endif

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    attachConsole();
#endif
    QApplication qtApp(argc, argv);
    // The desktop entry the installed program is started from: desktops match its windows to it.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.orvel.Lumetra"));
    return lumetra::runApplication(lumetra::applicationArguments(QApplication::arguments()));
}
