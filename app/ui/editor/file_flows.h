#pragma once
// How files come into the editor and go out: open, new, add as layer, open in the viewer, save
// (the export), save project, drops, the open request from the viewer and the window's close
// request. Pictures and project files (".ora") open alike wherever a file comes in, and each one
// opened or saved goes to the top of the recent files of the settings. Work
// already done is never discarded without a yes to the confirmation, nor layers that only an
// export holds (the question then offers to save the project first). Decoding and exporting run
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
class ProjectEncodeCache;
class WorkProgress;

// "photo-lumetra.png" for a document at …/photo.jpg, "lumetra.png" for one without a path.
QString suggestedExportName(const std::optional<QString> &documentPath);
// "photo.ora" for a document at …/photo.jpg, "lumetra.ora" for one without a path.
QString suggestedProjectName(const std::optional<QString> &documentPath);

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
    // Saves to the project the document came from or was last saved to; asks where the first time.
    // afterSaved runs once the project is written (not when the save is cancelled or fails).
    // Without history: for sharing, the file keeps no earlier state of the work.
    void saveProject(std::function<void()> afterSaved = {}, bool withHistory = true);
    void drop(const QStringList &paths);
    // Opens a file of the recent list as "Ouvrir…" would; one that is gone is taken off the list
    // with a message.
    void openRecent(const QString &path);
    void windowClose();

    // Decodes and exports started and not yet settled.
    int running() const { return m_running; }

private:
    // Decodes path on the pool, then calls opened on the UI thread; a failure tells the user and
    // calls nothing.
    void decode(const QString &path, std::function<void(const Image &)> opened);
    // Opens a picture or a project file as the document.
    void openPath(const QString &path);
    void openProject(const QString &path);
    void dropFrom(QStringList paths);
    // Runs proceed once the current work may go: at once when nothing would be lost; after a yes
    // to question when it is modified; when only its layers are at risk (an export cleared the
    // modified mark), after a yes to layersQuestion or once the project offered there is saved.
    void closeWork(const QString &question, const QString &layersQuestion, std::function<void()> proceed);
    void closeWork(const QString &question, std::function<void()> proceed);
    // progress: how far this work goes, shown while it runs; none for work without a measure.
    void started(std::shared_ptr<const WorkProgress> progress = {});
    void settled();

    FileFlowHost m_host;
    int m_running = 0;
    // Encoded layers of the last project save, so the next one encodes only what changed.
    std::shared_ptr<ProjectEncodeCache> m_projectCache;
};

} // namespace lumetra
