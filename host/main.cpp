// The ORVEL LUMETRA program: creates the Qt application and hands the arguments on.

#include "ui/application.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication qtApp(argc, argv);
    QStringList arguments = QApplication::arguments(); // decoded to Unicode by Qt
    arguments.removeFirst();
    return lumetra::runApplication(arguments);
}
