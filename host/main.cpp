// The ORVEL LUMETRA program: creates the Qt application and hands the arguments on. The
// application shows the window once its first frame is ready.

#include "ui/application.h"

#include <QApplication>

#ifdef Q_OS_WIN
#include <windows.h>
#include <cstdio>
#include <io.h>
#endif

namespace {

#ifdef Q_OS_WIN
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
#endif

// The arguments after the program path. One that is not valid Unicode (an unpaired surrogate from
// a wide command line) is passed as an empty string.
QStringList applicationArguments()
{
    QStringList arguments = QApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    for (QString &argument : arguments)
        if (!argument.isValidUtf16())
            argument.clear();
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    attachConsole();
#endif
    QApplication qtApp(argc, argv);
    return lumetra::runApplication(applicationArguments());
}
