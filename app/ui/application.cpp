#include "ui/application.h"

#include "files/file_tasks.h"
#include "platform/window_theme.h"
#include "resources/assets.h"
#include "resources/font_registry.h"
#include "settings/settings.h"
#include "ui/editor/editor_page.h"
#include "ui/shell/initial_path.h"
#include "ui/shell/lumetra_app.h"
#include "ui/shell/open_request.h"
#include "ui/shell/shell.h"
#include "ui/theme/icons.h"
#include "ui/theme/lumetra_style.h"
#include "ui/toolkit_translation.h"
#include "ui/update/orvel_update_check.h"
#include "ui/viewer/viewer_page.h"
#include "ui/wait_at_quit.h"
#include "ui/window/window_service.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QVBoxLayout>


namespace lumetra {

namespace {

ViewerFactory viewerFactory()
{
    return [](const QString &path, ViewerCallbacks callbacks) -> QWidget * {
        return new ViewerPage(path, std::move(callbacks), nullptr);
    };
}

EditorFactory editorFactory()
{
    return [](OpenRequest *openRequest, std::function<void(const QString &)> onOpenViewer) -> QWidget * {
        EditorPageOptions options;
        options.recovery = programRecovery();
        return new EditorPage(openRequest, std::move(onOpenViewer), std::move(options));
    };
}

QWidget *homeScreen(QWidget *shell)
{
    return new OrvelUpdateCheck(QStringLiteral("lumetra"), [] { return Settings::instance().lang == QLatin1String("en"); },
                                shell, nullptr);
}

} // namespace

QStringList applicationArguments(const QStringList &withProgramPath)
{
    QStringList arguments = withProgramPath.mid(1);
    for (QString &argument : arguments)
        if (!argument.isValidUtf16())
            argument.clear();
    return arguments;
}

int runApplication(const QStringList &arguments)
{
    // The toolkit: our style, our icon font, US English formats (the toolkit's own texts follow
    // the interface language, ours go through localized).
    QApplication::setStyle(new LumetraStyle);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    icons::registerIconFont();
    registerBundledFonts();
    QApplication::setWindowIcon(QIcon(assetPath(QStringLiteral("assets/logo.png"))));
    // Decodes, exports and project writes still running at quit finish before the libraries unload.
    waitAtQuit(&fileTaskPool());

    Settings::instance().load();
    followInterfaceLanguage(qApp);

    QWidget window;
    WindowService &service = WindowService::instance();
    service.initialise(&window);
    service.waitUntilReadyToShow(WindowOptions{}, [&service] {
        // Shown from the event loop, once the root screen below exists and has drawn a frame.
        QMetaObject::invokeMethod(qApp, [&service] {
            if (QWidget *w = service.window())
                w->grab(); // lays out and paints the whole tree once, off screen
            service.show();
            service.maximize();
        }, Qt::QueuedConnection);
    });

    const std::optional<QString> initialPath = chooseInitialPath(arguments);

    auto *shell = new Shell(initialPath, editorFactory(), viewerFactory());
    // The other files the program was started with come into the editor as a drop would bring them.
    if (const QStringList later = pathsAfterInitial(arguments); !later.isEmpty())
        shell->openRequest()->setDropped(later);
    auto *root = new LumetraApp(initialPath, homeScreen(shell), &window);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(root);
    platform::followSystemTitleBarTheme(&window);

    return QApplication::exec();
}

} // namespace lumetra
