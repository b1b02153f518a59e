/*
 * Builds the editor screen once and keeps it in step with the controller. The constructor runs
 * build(), which makes the canvas link, the file flows, the operations and the command table
 * before the widgets and callbacks that refer to them; it then subscribes to the notifications and
 * does one full refresh. After that, controllerChanged picks the widgets to update from the change
 * flags, and settingsChanged brings language and theme up to date. Recovery and a pending open
 * request wait for the first show. File work leaves through FileFlows, whose messages come back
 * through the toast.
 */
#include "ui/editor/editor_page.h"

#include "settings/localized.h"
#include "settings/settings.h"
#include "ui/editor/canvas_area.h"
#include "ui/editor/canvas_link.h"
#include "ui/editor/context_menu.h"
#include "ui/editor/desktop_clipboard.h"
#include "ui/editor/document_panel.h"
#include "ui/editor/drop_overlay.h"
#include "ui/editor/editor_commands.h"
#include "ui/editor/editor_key_map.h"
#include "ui/editor/editor_menu_bar.h"
#include "ui/editor/editor_parts.h"
#include "ui/editor/file_flows.h"
#include "ui/editor/page_operations.h"
#include "ui/editor/right_panel.h"
#include "ui/editor/status_line.h"
#include "ui/editor/toast_bar.h"
#include "ui/file_dialogs.h"
#include "ui/shell/open_request.h"
#include "ui/theme/theme.h"
#include "ui/title_bar/settings_dialog.h"
#include "ui/title_bar/title_bar.h"
#include "ui/window/window_service.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace lumetra {

namespace {

// A rule of 1 in the theme's line colour.
class Rule : public QWidget {
public:
    // Only the thickness is fixed; the length is left to the layout, so one class serves both
    // between rows and between columns.
    Rule(Qt::Orientation orientation, QWidget *parent) : QWidget(parent)
    {
        if (orientation == Qt::Horizontal)
            setFixedHeight(1);
        else
            setFixedWidth(1);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), toQColor(currentAccent().line)); }
};

} // namespace

EditorPage::EditorPage(OpenRequest *openRequest, std::function<void(const QString &)> onOpenViewer,
                       EditorPageOptions options, QWidget *parent)
    : QWidget(parent), m_controller(nullptr, Settings::instance().historyBudget()), m_openRequest(openRequest)
{
    setFocusPolicy(Qt::StrongFocus);
    // Must come before the subscriptions below: their handlers use the title bar, menu bar and
    // right panel without testing for null.
    build(std::move(onOpenViewer), std::move(options));

    connect(&m_controller, &EditorController::changed, this, &EditorPage::controllerChanged);
    WindowService::instance().addListener(this);
    WindowService::instance().setPreventClose(true);
    // The page may be built without a request object, so each use of m_openRequest tests it.
    if (m_openRequest)
        connect(m_openRequest, &OpenRequest::changed, this, [this] { m_files->openRequested(*m_openRequest); });
    connect(&Settings::instance(), &Settings::changed, this, &EditorPage::settingsChanged);
    m_controller.names.french = Settings::instance().lang == QLatin1String("fr");
    // The signal reports later changes only, so the first title, menu states and status are filled
    // in by a direct call with every flag set.
    controllerChanged(allChanges);
}

EditorPage::~EditorPage()
{
    WindowService::instance().removeListener(this);
    WindowService::instance().setPreventClose(false); // nobody is left to ask
}

void EditorPage::build(std::function<void(const QString &)> onOpenViewer, EditorPageOptions options)
{
    if (!options.prompts)
        options.prompts = nativeFilePrompts();
    const EditorDialogs dialogs = options.dialogs.value_or(programDialogs());
    if (!options.quit)
        options.quit = [] { QCoreApplication::exit(0); };
    // m_toast is looked up when a message is sent, not here, which lets the flows hold this
    // callback before the bar exists. Nothing may call it until build() has made the bar.
    const auto toast = [this](const QString &message) { this->toast(message); };

    m_canvas = new CanvasLink(m_controller, this);
    m_controller.systemClipboard =
        std::make_shared<DesktopClipboard>([this] { m_controller.notify(Change::clipboard); });
    if (options.recovery) {
        // Set before the options are moved into PageRecovery on the next line. The canvas link
        // must already exist by the time held is called. Without recovery options m_recovery stays
        // null, which the title, the first show and discardRecovery allow for.
        options.recovery->held = [this] { return m_canvas->gestureActive(); };
        m_recovery = new PageRecovery(m_controller, std::move(*options.recovery), this, toast);
        connect(m_recovery, &PageRecovery::protectionChanged, this, &EditorPage::refreshTitle);
    }
    const auto discardRecovery = [this] {
        if (m_recovery)
            m_recovery->discard();
    };
    // The order of these three matters: PageOperations takes the flows by reference, and the
    // command table takes both, so each object must exist before the next is made.
    m_files = new FileFlows(
        {m_controller, this, options.prompts, dialogs.newDocument, toast, onOpenViewer, options.quit, discardRecovery}, this);
    m_operations = new PageOperations({m_controller, *m_canvas, *m_files, this, dialogs, toast, onOpenViewer}, this);
    m_commands = std::make_unique<EditorCommands>(CommandTargets{m_controller, *m_files, *m_operations, *m_canvas});
    // Set only now because the callbacks go through m_operations, which did not exist when the
    // canvas link was made.
    m_canvas->setCallbacks({[this](const std::shared_ptr<TextLayer> &layer) { m_operations->editText(layer); },
                            [this](QPoint at) { contextMenu(at); },
                            [this](QFuture<void> work) { m_operations->settle(std::move(work)); }});

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    TitleBarOptions titleOptions;
    titleOptions.onSave = [this] { m_files->save(); };
    titleOptions.onSettings = [this] { SettingsDialog::showModal(this); };
    m_titleBar = new TitleBar(std::move(titleOptions), this);
    column->addWidget(m_titleBar);

    m_menuBar = new EditorMenuBar(*m_commands, [this](const QString &path) { m_files->openRecent(path); }, this);
    column->addWidget(m_menuBar);
    column->addWidget(makeToolOptions(m_controller, [this] { m_controller.applyCrop(); }, this));
    column->addWidget(new Rule(Qt::Horizontal, this));

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(makeSideBarFrame(this));
    m_canvasArea = new CanvasArea(m_canvas->widget(), this);
    m_canvasArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(m_canvasArea, &CanvasArea::filesDropped, m_files, &FileFlows::drop);
    connect(m_canvas, &CanvasLink::viewChanged, this, &EditorPage::refreshStatus);
    // The stretch of 1 gives the canvas area the width left over by its neighbours, which are
    // added with none.
    row->addWidget(m_canvasArea, 1);
    row->addWidget(new Rule(Qt::Vertical, this));
    row->addWidget(makeToolPalette(m_controller, this));
    row->addWidget(new Rule(Qt::Vertical, this));
    m_rightPanel = new RightPanel(
        m_controller, [this](QPoint at) { showContextMenu(*m_commands, layerRowMenuLayout(), this, at); }, this);
    row->addWidget(m_rightPanel);
    column->addLayout(row, 1);

    // Made after the widgets of the page, so Qt stacks it above them. It belongs to no layout:
    // resizeEvent calls place() to position it again.
    m_toast = new ToastBar(this);
    m_keyMap = new EditorKeyMap(*m_commands, this);
}

QString EditorPage::title() const
{
    // The project wins over the picture. With projectPath "/a/work.ora", path "/a/photo.png" and
    // modified set, the title is "work.ora •".
    const std::optional<QString> &file = m_controller.projectPath ? m_controller.projectPath : m_controller.path;
    const QString name = file ? QFileInfo(*file).fileName()
                              : localized(QStringLiteral("Sans titre"), QStringLiteral("Untitled"));
    return m_controller.modified ? name + QStringLiteral(" •") : name;
}

void EditorPage::toast(const QString &message) { m_toast->showMessage(message); }

void EditorPage::contextMenu(QPoint globalPosition) { showContextMenu(*m_commands, contextMenuLayout(), this, globalPosition); }

// Closing is decided in the file flows: the application quits only if closeWork reaches its
// continuation.
void EditorPage::onWindowClose() { m_files->windowClose(); }

void EditorPage::controllerChanged(Changes what)
{
    // The saves in FileFlows also notify Change::history after setting the path and the modified
    // flag, which is how a new name or a vanished " •" reaches the title bar.
    if (what.testFlag(Change::history))
        refreshTitle();
    // Any change may enable or disable an item (layer, selection, clipboard, history, last filter).
    m_menuBar->refreshEnabled();
    if (what.testAnyFlags(Change::selectedLayer | Change::document))
        m_rightPanel->refresh();
    // The status line shows the document size, so it follows document changes as well as the view
    // changes connected in build().
    if (what.testFlag(Change::document)) {
        m_rightPanel->documentPanel()->refresh();
        refreshStatus();
    }
}

void EditorPage::refreshTitle()
{
    m_titleBar->setTitle(title());
    m_titleBar->setUnprotected(m_recovery ? m_recovery->unprotectedMessage() : std::nullopt);
    EditorController &c = m_controller;
    PageOperations &ops = *m_operations; // a step that cannot be restored is told like any failure
    // An empty function stands for no step to undo or redo, so both are set again at each refresh.
    // c and ops are references to the page's own members; the lambdas therefore stay valid after
    // this method returns.
    m_titleBar->setUndo(c.canUndo() ? std::function<void()>([&c, &ops] { ops.run([&c] { c.undo(); }); })
                                    : std::function<void()>());
    m_titleBar->setRedo(c.canRedo() ? std::function<void()>([&c, &ops] { ops.run([&c] { c.redo(); }); })
                                    : std::function<void()>());
}

void EditorPage::refreshStatus()
{
    m_canvasArea->statusLine()->show(m_controller.doc.docSize, m_canvas->zoomPercent(), m_canvas->hoverDoc());
}

void EditorPage::settingsChanged()
{
    m_controller.names.french = Settings::instance().lang == QLatin1String("fr");
    // The name of a document without a file is localized, so a language change turns "Untitled"
    // into "Sans titre" here.
    refreshTitle();
    m_rightPanel->documentPanel()->refreshTexts();
    m_canvasArea->statusLine()->applyTheme();
    update(); // rules, ribbon and overlay read the theme as they paint
}

void EditorPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the page is shown again; the flag keeps the start-up offer
    // and the focus change to the first one.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    setFocus();
    // Once the first frame is up: work an earlier run left unsaved is offered (and restored)
    // first, then a request set before the page existed is acted on.
    const auto openRequested = [this] {
        if (m_openRequest)
            m_files->openRequested(*m_openRequest);
    };
    // Queued, so it runs from the event loop after this handler has returned, and dialogs do not
    // open inside the show event. With the page as context, Qt drops the call if the page is
    // destroyed first.
    QMetaObject::invokeMethod(this, [this, openRequested] {
        if (m_recovery)
            m_recovery->offer(openRequested);
        else
            openRequested();
    }, Qt::QueuedConnection);
}

void EditorPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_toast->place();
}

} // namespace lumetra
