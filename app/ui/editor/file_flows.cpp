/*
 * Runs the file work of the editor: opening, adding, exporting, saving projects, dropping and
 * quitting. Flows that close existing work go through closeWork, which asks about unsaved changes
 * or layers and calls a continuation once closing is agreed. Reading and writing run as tasks, and
 * each handler given to whenSettled first calls settled() to balance started(), then reports a
 * failure, ignores an empty result or updates the controller. The tasks share one busy state,
 * counted in m_running. Saves write a copy of the document and compare it with the live one
 * afterwards, so that later edits still count as unsaved.
 */
#include "ui/editor/file_flows.h"

#include "controller/editor_controller.h"
#include "files/file_tasks.h"
#include "codecs/image_types.h"
#include "project/project_notes.h"
#include "project/project_tasks.h"
#include "files/system_reason.h"
#include "settings/localized.h"
#include "settings/settings.h"
#include "support/failure_text.h"
#include "settings/settings.h"
#include "support/when_finished.h"
#include "ui/editor/history_not_read.h"
#include "ui/file_dialogs.h"
#include "ui/shell/open_request.h"
#include "ui/window/window_service.h"

#include <QFileInfo>

namespace lumetra {

namespace {

// Only the last suffix goes: "/a/photo.v2.png" gives "photo.v2".
QString layerName(const QString &path) { return QFileInfo(path).completeBaseName(); }

void remember(const QString &path) { Settings::instance().rememberRecentFile(path); }

QString couldNotOpen(const QString &path, const std::optional<QString> &failure)
{
    return withSystemReason(
        localized(QStringLiteral("Impossible d'ouvrir ce fichier : "), QStringLiteral("Could not open this file: ")) +
            QFileInfo(path).fileName(),
        failure);
}

// The message carries the whole path, where couldNotOpen gives the file name alone.
QString couldNotSave(const QString &path, const std::optional<QString> &failure)
{
    return withSystemReason(
        localized(QStringLiteral("Impossible d'enregistrer l'image : "), QStringLiteral("Could not save the image: ")) +
            path,
        failure);
}

QString couldNotSaveProject(const QString &path, const std::optional<QString> &failure)
{
    return withSystemReason(localized(QStringLiteral("Impossible d'enregistrer le projet : "),
                                      QStringLiteral("Could not save the project: ")) +
                                path,
                            failure);
}

} // namespace

// "/a/photo.png" gives "photo-lumetra.png", so the suggestion differs from the name of the source
// picture; without a path it is "lumetra.png".
QString suggestedExportName(const std::optional<QString> &documentPath)
{
    const QString stem = documentPath ? layerName(*documentPath) + QStringLiteral("-lumetra") : QStringLiteral("lumetra");
    return stem + QStringLiteral(".png");
}

// "/a/photo.png" gives "photo.ora", and no path gives "lumetra.ora".
QString suggestedProjectName(const std::optional<QString> &documentPath)
{
    return (documentPath ? layerName(*documentPath) : QStringLiteral("lumetra")) + QStringLiteral(".ora");
}

// The encode cache is made once and handed to each project write, so it lasts from one save to the
// next.
FileFlows::FileFlows(FileFlowHost host, QObject *parent)
    : QObject(parent), m_host(std::move(host)), m_projectCache(std::make_shared<ProjectEncodeCache>())
{
}

// Each call must be matched by one settled(). A task that starts while another runs and brings no
// progress changes nothing visible: decoding during an export takes m_running from 1 to 2 and
// leaves the export's progress in place. A task with its own progress replaces the one shown.
void FileFlows::started(std::shared_ptr<const WorkProgress> progress)
{
    EditorController &c = m_host.controller;
    const bool first = m_running++ == 0;
    if (!first && !progress)
        return;
    c.busy = true;
    c.progress = std::move(progress);
    c.notify(Change::busy);
}

// Only the last task to finish clears the busy state: with two running, the first call takes the
// count from 2 to 1 and notifies nothing.
void FileFlows::settled()
{
    if (--m_running == 0) {
        m_host.controller.busy = false;
        m_host.controller.progress.reset();
        m_host.controller.notify(Change::busy);
    }
}

// opened runs later, and only when there is a picture; a failure shows a toast, and a task that
// ends with neither is passed over in silence. The path is copied into the handler because the
// caller's string may be gone by then.
void FileFlows::decode(const QString &path, std::function<void(const Image &)> opened)
{
    started();
    whenSettled(this, decodeFileTask(path), [this, path, opened = std::move(opened)](QFuture<Image> done) {
        // Comes before opened, which may start another decode, as dropFrom does. The count then
        // goes from 1 to 0 and back to 1 between two files.
        settled();
        if (const std::optional<QString> failure = failureOf(done))
            m_host.toast(couldNotOpen(path, failure));
        else if (done.resultCount() > 0)
            opened(done.result());
    });
}

// proceed may run before this returns, later, or not at all, so callers put whatever depends on
// the answer inside it. Nothing is closed here; the continuation does that.
void FileFlows::closeWork(const QString &question, const QString &layersQuestion, std::function<void()> proceed)
{
    EditorController &c = m_host.controller;
    c.settleFloating(); // a piece put down is work to keep or close like any other
    // Unsaved changes are asked about first, and that answer settles the matter: the question
    // about layers comes up only when modified is false.
    if (c.modified) {
        if (m_host.prompts->confirm(m_host.page, question))
            proceed();
        return;
    }
    if (!c.layersUnsaved())
        return proceed();
    // Exported, but the picture keeps neither the layers, the text nor the adjustments.
    switch (m_host.prompts->confirmOrSaveProject(m_host.page, layersQuestion)) {
    case CloseAnswer::close:
        return proceed();
    case CloseAnswer::saveProject:
        // proceed runs only after a successful write. If the path dialog is cancelled or the write
        // fails, it is never called and the work stays open.
        return saveProject(std::move(proceed));
    case CloseAnswer::cancel:
        return;
    }
}

// Supplies the wording about layers shared by the flows that open or create a document;
// windowClose passes its own, which speaks of quitting.
void FileFlows::closeWork(const QString &question, std::function<void()> proceed)
{
    closeWork(question,
              localized(QStringLiteral("Les calques ne sont pas enregistrés dans un projet. Fermer le travail quand même ?"),
                        QStringLiteral("Your layers are not saved in a project. Close the work anyway?")),
              std::move(proceed));
}

void FileFlows::openRequested(OpenRequest &request)
{
    // Both parts are taken before any question is asked, so a refusal does not leave the request
    // waiting to be acted on again.
    const std::optional<QString> path = request.take(); // consumed whatever the answer
    const QStringList dropped = request.takeDropped();
    // The file pool runs one task at a time in order: files given with the one opened are decoded
    // after it, and land on it as a drop would.
    const auto dropTheRest = [this, dropped] {
        if (!dropped.isEmpty())
            drop(dropped);
    };
    // Dropped files alone raise no question here; drop() asks if one of them is a project.
    if (!path)
        return dropTheRest();
    // The dropped files are handled inside the continuation, so refusing to close the current work
    // leaves them out too.
    closeWork(localized(QStringLiteral("Ouvrir cette image et fermer le travail en cours ?"),
                        QStringLiteral("Open this image and close the current work?")),
              [this, path = *path, dropTheRest] {
                  openPath(path);
                  dropTheRest();
              });
}

// Asks nothing about the current work: callers come here from a closeWork continuation.
void FileFlows::openPath(const QString &path)
{
    if (isProjectPath(path))
        openProject(path);
    else
        decode(path, [this, path](const Image &image) {
            m_host.controller.openImage(image, layerName(path), path);
            // Done in the handler, so a file that could not be decoded does not enter the recent
            // files.
            remember(path);
        });
}

void FileFlows::openProject(const QString &path)
{
    started();
    whenSettled(this, readProjectTask(path, m_host.controller.history().tileStore()),
                [this, path](QFuture<OpenedProject> done) {
                    settled();
                    if (const std::optional<QString> failure = failureOf(done)) {
                        m_host.toast(couldNotOpen(path, failure));
                        return;
                    }
                    if (done.resultCount() == 0)
                        return;
                    OpenedProject opened = done.result();
                    // Only the document and the history steps are moved out of opened; its notes
                    // and the history problem are still read below. A problem with the history
                    // does not stop the document from opening.
                    m_host.controller.openDocument(std::move(opened.document), path, false, std::nullopt,
                                                   std::move(opened.history.steps), opened.history.currentIds);
                    remember(path);
                    // What another editor's file lost on the way in, and a history that could not
                    // be read, told once each.
                    if (const QString notes = projectNotesMessage(opened.notes); !notes.isEmpty())
                        m_host.toast(notes);
                    if (opened.history.problem)
                        m_host.toast(historyNotReadMessage(*opened.history.problem));
                });
}

void FileFlows::open()
{
    // The question comes before the file dialog. Cancelling the dialog afterwards still keeps the
    // document, because it is replaced only once a file has been read.
    closeWork(localized(QStringLiteral("Ouvrir une image et fermer le travail en cours ?"),
                        QStringLiteral("Open an image and close the current work?")),
              [this] {
                  if (const std::optional<QString> path = m_host.prompts->openDocumentPath(m_host.page))
                      openPath(*path);
              });
}

void FileFlows::newDoc()
{
    closeWork(localized(QStringLiteral("Créer un document et fermer le travail en cours ?"),
                        QStringLiteral("Create a document and close the current work?")),
              [this] {
                  // The dialog answers directly and no task is needed, so there is no started()
                  // and settled() pair. Without an answer the current document stays.
                  if (const std::optional<NewDocumentResult> answer = m_host.newDocumentDialog(m_host.page))
                      m_host.controller.newDocument(answer->size, answer->background);
              });
}

// No closeWork here, since the picture is added to the current document instead of replacing it.
void FileFlows::addImage()
{
    const std::optional<QString> path = m_host.prompts->openImagePath(m_host.page);
    if (!path)
        return;
    decode(*path, [this, path = *path](const Image &image) {
        m_host.controller.addImage(image, layerName(path));
        remember(path);
    });
}

void FileFlows::openInViewer()
{
    // The viewer decodes the file itself and says when it cannot.
    if (const std::optional<QString> path = m_host.prompts->openImagePath(m_host.page))
        m_host.onOpenViewer(*path);
}

void FileFlows::save()
{
    EditorController &c = m_host.controller;
    c.settleFloating(); // the picture holds the piece where it was put
    // A document opened from a project is named after it and exported beside it.
    const std::optional<QString> basis = c.path ? c.path : c.projectPath;
    // With no picture path and a project at "/a/work.ora", the dialog is offered
    // "work-lumetra.png" in "/a". With neither path, the folder is empty and the name is
    // "lumetra.png".
    const QString folder = basis ? QFileInfo(*basis).absolutePath() : QString();
    const std::optional<QString> chosen = m_host.prompts->exportPath(m_host.page, suggestedExportName(basis), folder);
    if (!chosen)
        return;
    // One copy serves twice: the task writes it, and the handler compares it with the live
    // document to see whether anything changed meanwhile.
    Document exported = c.doc.copy();
    auto progress = std::make_shared<WorkProgress>(WorkKind::exportPicture);
    started(progress);
    whenSettled(this, exportDocumentTask(exported, *chosen, progress), [this, exported, chosen = *chosen](QFuture<QString> done) {
        settled();
        if (const std::optional<QString> failure = failureOf(done)) {
            m_host.toast(couldNotSave(chosen, failure)); // modified stays as it was
            return;
        }
        if (done.resultCount() == 0)
            return; // dropped at quit
        // The path recorded, remembered and shown is the one the task returns, not the one chosen
        // in the dialog.
        const QString written = done.result();
        EditorController &c = m_host.controller;
        c.path = written;
        // Edits made while the file was written are not in it: they stay unsaved.
        if (c.doc.sameAs(exported))
            c.modified = false;
        c.notify(Change::history);
        remember(written);
        m_host.toast(localized(QStringLiteral("Image enregistrée : "), QStringLiteral("Image saved: ")) + written);
    });
}

// A document that already has a project path is written there without a dialog. afterSaved is
// called only after a successful write, not when the dialog is cancelled, the write fails or the
// task is dropped.
void FileFlows::saveProject(std::function<void()> afterSaved, bool withHistory)
{
    EditorController &c = m_host.controller;
    c.settleFloating();
    std::optional<QString> target = c.projectPath;
    if (!target) {
        const QString folder = c.path ? QFileInfo(*c.path).absolutePath() : QString();
        target = m_host.prompts->projectPath(m_host.page, suggestedProjectName(c.path), folder);
        if (!target)
            return;
        // The suffix is added, not substituted: "work" becomes "work.ora", while "work.ora" is
        // kept as it is.
        if (!isProjectPath(*target))
            *target += QStringLiteral(".ora");
    }
    Document saved = c.doc.copy();
    auto progress = std::make_shared<WorkProgress>(WorkKind::saveProject);
    started(progress);
    // Stays empty unless the caller asks for the history. The kept steps are collected here,
    // before control returns to the event loop, so they belong to the same moment as the copy.
    ProjectHistory history;
    if (withHistory)
        history = {c.history().kept(), Settings::instance().historyShare()};
    whenSettled(this, writeProjectTask(saved, *target, m_projectCache, std::move(history), progress),
                [this, saved, target = *target, afterSaved = std::move(afterSaved)](QFuture<QString> done) {
                    settled();
                    if (const std::optional<QString> failure = failureOf(done)) {
                        m_host.toast(couldNotSaveProject(target, failure)); // modified stays as it was
                        return;
                    }
                    if (done.resultCount() == 0)
                        return; // dropped at quit
                    EditorController &c = m_host.controller;
                    // Set only once the file is written, so a first save that fails asks for a
                    // path again next time.
                    c.projectPath = target;
                    c.savedProject = saved;
                    // Edits made while the file was written are not in it: they stay unsaved.
                    if (c.doc.sameAs(saved))
                        c.modified = false;
                    c.notify(Change::history);
                    remember(target);
                    m_host.toast(localized(QStringLiteral("Projet enregistré : "), QStringLiteral("Project saved: ")) +
                                 target);
                    // Last, because the continuation may open another document or quit; the
                    // controller must already describe the finished save.
                    if (afterSaved)
                        afterSaved();
                });
}

// One project decides the whole drop: from a.png, b.ora and c.ora, only b.ora is opened and the
// other two are ignored. Without a project the pictures are kept in order and other files are
// skipped silently.
void FileFlows::drop(const QStringList &paths)
{
    // A project replaces the document: the first one dropped is opened, like "Ouvrir…".
    for (const QString &path : paths)
        if (isProjectPath(path)) {
            closeWork(localized(QStringLiteral("Ouvrir ce projet et fermer le travail en cours ?"),
                                QStringLiteral("Open this project and close the current work?")),
                      [this, path] { openProject(path); });
            return;
        }
    QStringList images;
    for (const QString &path : paths)
        if (isImagePath(path))
            images << path;
    dropFrom(images);
}

// Each call starts one decode and returns; the handler calls it again with the remaining paths
// until the list is empty. With no layers at first, a.png then b.png gives a document opened from
// a.png with b.png added to it.
void FileFlows::dropFrom(QStringList paths)
{
    if (paths.isEmpty())
        return;
    const QString path = paths.takeFirst();
    // One after another: whether the document has layers is asked again for each file. A file
    // that cannot be opened ends the drop.
    decode(path, [this, path, rest = std::move(paths)](const Image &image) {
        EditorController &c = m_host.controller;
        if (c.doc.layers.empty())
            c.openImage(image, layerName(path), path);
        else
            c.addImage(image, layerName(path));
        remember(path);
        dropFrom(rest);
    });
}

void FileFlows::openRecent(const QString &path)
{
    // Checked before closeWork, so a missing file never leads to a question about closing. A
    // folder now standing at that path fails the test as well.
    if (!QFileInfo(path).isFile()) {
        Settings::instance().forgetRecentFile(path);
        m_host.toast(localized(QStringLiteral("Ce fichier n'existe plus : "), QStringLiteral("This file no longer exists: ")) +
                     QFileInfo(path).fileName());
        return;
    }
    // The path kind only selects the wording here; openPath tests it again to choose how to read
    // the file.
    closeWork(isProjectPath(path) ? localized(QStringLiteral("Ouvrir ce projet et fermer le travail en cours ?"),
                                              QStringLiteral("Open this project and close the current work?"))
                                  : localized(QStringLiteral("Ouvrir cette image et fermer le travail en cours ?"),
                                              QStringLiteral("Open this image and close the current work?")),
              [this, path] { openPath(path); });
}

// With nothing unsaved this quits without a question. If the user chooses to save the project,
// quitting waits for the write to succeed.
void FileFlows::windowClose()
{
    closeWork(localized(QStringLiteral("Quitter sans enregistrer ?"), QStringLiteral("Quit without saving?")),
              localized(QStringLiteral("Les calques ne sont pas enregistrés dans un projet. Quitter quand même ?"),
                        QStringLiteral("Your layers are not saved in a project. Quit anyway?")),
              [this] {
                  // Inside the continuation, so the recovery copy is kept when the user cancels or
                  // a save fails. The callback may be empty, hence the test.
                  if (m_host.discardRecovery)
                      m_host.discardRecovery();
                  WindowService::instance().hide();
                  m_host.quit();
              });
}

} // namespace lumetra
