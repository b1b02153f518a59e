#include "ui/application.h"

#include "platform/window_theme.h"
#include "services/assets.h"
#include "services/settings.h"
#include "ui/shell/editor_frame.h"
#include "ui/shell/initial_path.h"
#include "ui/shell/lumetra_app.h"
#include "ui/shell/shell.h"
#include "ui/theme/icons.h"
#include "ui/theme/lumetra_style.h"
#include "ui/window/window_service.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QVBoxLayout>

// The viewer page and the update-check wrapper are separate screens; they are wired in as soon as
// they are part of the build.
#if __has_include("ui/viewer/viewer_page.h")
#include "ui/viewer/viewer_page.h"
#define LUMETRA_HAS_VIEWER_PAGE 1
#endif
#if __has_include("ui/update/orvel_update_check.h")
#include "ui/update/orvel_update_check.h"
#define LUMETRA_HAS_UPDATE_CHECK 1
#endif

namespace lumetra {

namespace {

ViewerFactory viewerFactory()
{
#ifdef LUMETRA_HAS_VIEWER_PAGE
    return [](const QString &path, ViewerCallbacks callbacks) -> QWidget * {
        return new ViewerPage(path, std::move(callbacks), nullptr);
    };
#else
    return {};
#endif
}

EditorFactory editorFactory()
{
    return [](OpenRequest *openRequest, std::function<void(const QString &)>) -> QWidget * {
        return new EditorFrame(openRequest);
    };
}

QWidget *homeScreen(QWidget *shell)
{
#ifdef LUMETRA_HAS_UPDATE_CHECK
    return new OrvelUpdateCheck(QStringLiteral("lumetra"), [] { return Settings::instance().lang == QLatin1String("en"); },
                                shell, nullptr);
#else
    return shell;
#endif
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
    // The toolkit: our style, our icon font, US English for the toolkit's own texts (ours go
    // through tr).
    QApplication::setStyle(new LumetraStyle);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    icons::registerIconFont();
    QApplication::setWindowIcon(QIcon(assetPath(QStringLiteral("assets/logo.png"))));

    Settings::instance().load();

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
    auto *root = new LumetraApp(initialPath, homeScreen(shell), &window);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(root);
    platform::followSystemTitleBarTheme(&window);

    return QApplication::exec();
}

} // namespace lumetra
