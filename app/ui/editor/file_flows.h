#pragma once
// How files come into the editor and go out: open, new, add as layer, open in the viewer, save
// (the export), drops, the open request from the viewer and the window's close request. Work
// already done is never discarded without a yes to the confirmation. Decoding and exporting run
// on the file pool; their results come back through watchers, and the controller is read again
// when they do.

#include "ui/editor/editor_dialog_hooks.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace lumetra {

class EditorController;
class FilePrompts;
class Image;
class OpenRequest;

// "photo-lumetra.png" for a document at …/photo.jpg, "lumetra.png" for one without a path.
QString suggestedExportName(const std::optional<QString> &documentPath);

struct FileFlowHost {
    EditorController &controller;
    QWidget *page; // parent of the dialogs
    std::shared_ptr<FilePrompts> prompts;
    std::function<std::optional<NewDocumentResult>(QWidget *parent)> newDocumentDialog;
    std::function<void(const QString &message)> toast;
    std::function<void(const QString &path)> onOpenViewer;
    // Ends the program once the window is hidden.
    std::function<void()> quit;
    // The work is ended on purpose: no recovery copy is to be kept. May be empty.
    std::function<void()> discardRecovery = {};
};

class FileFlows : public QObject {
    Q_OBJECT
public:
    explicit FileFlows(FileFlowHost host, QObject *parent = nullptr);

    void openRequested(OpenRequest &request);
    void open();
    void newDoc();
    void addImage();
    void openInViewer();
    void save();
    void drop(const QStringList &paths);
    void windowClose();

    // Decodes and exports started and not yet settled.
    int running() const { return m_running; }

private:
    // Decodes path on the pool, then calls opened on the UI thread; a failure tells the user and
    // calls nothing.
    void decode(const QString &path, std::function<void(const Image &)> opened);
    void dropFrom(QStringList paths);
    void started();
    void settled();

    FileFlowHost m_host;
    int m_running = 0;
};

} // namespace lumetra
