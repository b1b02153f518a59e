#pragma once
// The editor screen. It owns the program's one EditorController for its whole life, lays out the
// title bar, menu bar, tool options, working row (side bar, canvas area, tool palette, right
// panel) and the transient message, and wires them to the controller, the file flows and the
// command table. Built once; each controller notification and settings change brings the
// widgets up to date.

#include "controller/editor_controller.h"
#include "ui/editor/editor_dialog_hooks.h"
#include "ui/editor/page_recovery.h"
#include "ui/window/window_listener.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace lumetra {

class CanvasArea;
class CanvasLink;
class EditorCommands;
class EditorKeyMap;
class EditorMenuBar;
class FileFlows;
class FilePrompts;
class OpenRequest;
class PageOperations;
class RightPanel;
class TitleBar;
class ToastBar;

// What the page asks the outside world; the defaults are the program's.
struct EditorPageOptions {
    std::shared_ptr<FilePrompts> prompts; // default: the native dialogs
    std::optional<EditorDialogs> dialogs; // default: the program's dialogs
    std::function<void()> quit;           // default: ends the event loop with status 0
    std::optional<RecoveryOptions> recovery; // default: no autosave (the program passes programRecovery())
};

class EditorPage : public QWidget, public WindowListener {
    Q_OBJECT
public:
    EditorPage(OpenRequest *openRequest, std::function<void(const QString &path)> onOpenViewer,
               EditorPageOptions options = {}, QWidget *parent = nullptr);
    ~EditorPage() override;

    EditorController &controller() { return m_controller; }
    TitleBar *titleBar() const { return m_titleBar; }
    EditorMenuBar *menuBar() const { return m_menuBar; }
    CanvasArea *canvasArea() const { return m_canvasArea; }
    CanvasLink &canvas() const { return *m_canvas; }
    RightPanel *rightPanel() const { return m_rightPanel; }
    ToastBar *toastBar() const { return m_toast; }
    const EditorCommands &commands() const { return *m_commands; }
    const EditorKeyMap &keyMap() const { return *m_keyMap; }
    FileFlows &files() const { return *m_files; }
    PageOperations &operations() const { return *m_operations; }
    // Null when the page keeps no recovery copy.
    PageRecovery *recovery() const { return m_recovery; }

    // The document name with " •" while modified.
    QString title() const;
    void toast(const QString &message);
    // The context menu at a screen position; the chosen entry runs after it has closed.
    void contextMenu(QPoint globalPosition);

    void onWindowClose() override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build(std::function<void(const QString &)> onOpenViewer, EditorPageOptions options);
    void controllerChanged(Changes what);
    void settingsChanged();
    void refreshTitle();
    void refreshStatus();

    EditorController m_controller;
    OpenRequest *m_openRequest;
    bool m_shownOnce = false;

    TitleBar *m_titleBar = nullptr;
    EditorMenuBar *m_menuBar = nullptr;
    CanvasLink *m_canvas = nullptr;
    CanvasArea *m_canvasArea = nullptr;
    RightPanel *m_rightPanel = nullptr;
    ToastBar *m_toast = nullptr;
    FileFlows *m_files = nullptr;
    PageOperations *m_operations = nullptr;
    PageRecovery *m_recovery = nullptr;
    std::unique_ptr<EditorCommands> m_commands;
    EditorKeyMap *m_keyMap = nullptr;
};

} // namespace lumetra
