#pragma once
// The editor page's side of crash recovery: this run's recovery file kept by Autosave while there
// is modified work, the offer to restore the work an earlier run left behind, and the removal of
// the file when the user ends the work on purpose.

#include "models/document.h"
#include "project/project_file.h"
#include "recovery/autosave.h"
#include "recovery/recovery_folder.h"
#include "ui/editor/dialogs/restore_work_dialog.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

class QWidget;

namespace lumetra {

class EditorController;

// What a recovery file gives back: the work and the files it came from.
struct RecoveredWork {
    Document document;
    WorkOrigin origin;
    ProjectHistoryRead history; // its undo steps, when the copy kept them
};

struct RecoveryOptions {
    QString folder;
    Autosave::Writer write;                                 // runs on the autosave worker; throws
    // Runs on the file pool; throws. The steps' tiles go to historyStore.
    std::function<RecoveredWork(const QString &path, const std::shared_ptr<TileStore> &historyStore)> read;
    std::function<RestoreAnswer(QWidget *parent)> ask;   // default: the card dialog
    std::function<bool()> held;                           // a gesture in progress
    // Set while a write under way is no longer wanted (the work was ended on purpose): a writer
    // that reads it may stop early rather than finish a copy that would be removed at once.
    std::shared_ptr<std::atomic<bool>> abandoned = std::make_shared<std::atomic<bool>>(false);
};

// Recovery beside the settings file, in the project format.
RecoveryOptions programRecovery();

class PageRecovery : public QObject {
    Q_OBJECT
public:
    PageRecovery(EditorController &controller, RecoveryOptions options, QWidget *page,
                 std::function<void(const QString &)> toast);

    // Asks about the newest recovery file of a run that is gone, and restores or removes it;
    // then runs once the answer has been carried out (the restored document is in place). Says
    // first when no copy can be kept this run.
    void offer(std::function<void()> then = {});
    // The user ended the work on purpose (quit without saving): no copy is kept.
    void discard();

    // Null when the folder could not be claimed (no autosave this run).
    Autosave *autosave() const { return m_autosave; }
    // Why the work has no recovery copy, in a sentence for the user, while a write keeps failing;
    // told once by a message when it begins.
    std::optional<QString> unprotectedMessage() const;

signals:
    void protectionChanged();

public:
    const RecoveryFolder &folder() const { return m_folder; }

private:
    void restore(OrphanRecovery orphan, std::function<void()> then);

    EditorController &m_controller;
    RecoveryOptions m_options;
    QWidget *m_page;
    std::function<void(const QString &)> m_toast;
    RecoveryFolder m_folder;
    Autosave *m_autosave = nullptr;
    bool m_unclaimed = false; // no copy can be kept this run
};

} // namespace lumetra
