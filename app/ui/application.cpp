#include "ui/application.h"

#include "services/settings.h"

#include <QApplication>
#include <QMainWindow>

namespace lumetra {

int runApplication(const QStringList &arguments)
{
    Settings::instance().load();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ORVEL LUMETRA"));
    window.resize(1400, 880);
    window.show();
    return QApplication::exec();
}

} // namespace lumetra
