#include "ui/editor/page_recovery.h"

#include "controller/editor_controller.h"
#include "files/file_tasks.h"
#include "files/system_reason.h"
#include "project/project_file.h"
#include "settings/localized.h"
#include "settings/settings.h"
#include "support/failure_text.h"
#include "support/when_finished.h"
#include "ui/editor/history_not_read.h"
#include "ui/wait_at_quit.h"

#include <QScopeGuard>
#include <QWidget>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace lumetra {

namespace {

// One thread: writes never overlap, and a long first write never delays a decode or an export.
QThreadPool &autosavePool()
{
    static QThreadPool *pool = newPoolWaitedAtQuit(1, QThread::LowPriority);
    return *pool;
}

} // namespace

RecoveryOptions programRecovery()
{
    RecoveryOptions options;
    options.folder = recoveryFolderBeside(Settings::instance().file());
    // Each picture is encoded once while the document uses it: a write after a stroke on one
    // layer encodes that layer alone.
    options.write = [cache = std::make_shared<ProjectEncodeCache>(), abandoned = options.abandoned](
                        const Document &document, const WorkOrigin &origin, const KeptHistory &steps,
                        const QString &path) {
        // The whole history, whatever share a saved project gives it: this copy is never shared.
        const ProjectHistory history{steps, 10000};
        writeProjectFile(document, path, cache.get(), MergedPicture::preview, &origin, &history, abandoned.get());
        cache->prune(document);
    };
    options.read = [](const QString &path, const std::shared_ptr<TileStore> &historyStore) {
        RecoveredWork work;
        work.history.store = historyStore;
        work.document = readProjectFile(path, &work.origin, nullptr, &work.history);
        return work;
    };
    return options;
}

PageRecovery::PageRecovery(EditorController &controller, RecoveryOptions options, QWidget *page,
                           std::function<void(const QString &)> toast)
    : QObject(page), m_controller(controller), m_options(std::move(options)), m_page(page), m_toast(std::move(toast)),
      m_folder(m_options.folder)
{
    if (!m_options.ask)
        m_options.ask = askRestoreWork;
    if (!m_folder.claim()) {
        qWarning("autosave: the recovery folder %s cannot be used", qPrintable(m_options.folder));
        m_unclaimed = true;
        return;
    }
    m_autosave = new Autosave(controller, m_folder.ownPath(), m_options.write, autosavePool(), this);
    m_autosave->setHeld(m_options.held);
    connect(m_autosave, &Autosave::protectionChanged, this, [this] {
        if (const std::optional<QString> message = unprotectedMessage())
            m_toast(*message);
        emit protectionChanged();
    });
}

std::optional<QString> PageRecovery::unprotectedMessage() const
{
    if (m_unclaimed)
        return localized(QStringLiteral("Travail non protégé : le dossier de la copie de secours ne peut pas être utilisé."),
                         QStringLiteral("Work not protected: the recovery copy's folder cannot be used."));
    if (!m_autosave || !m_autosave->unprotectedBecause())
        return std::nullopt;
    const QString &failure = *m_autosave->unprotectedBecause();
    return localized(QStringLiteral("Travail non protégé : la copie de secours ne peut pas être écrite (%1)."),
                     QStringLiteral("Work not protected: the recovery copy cannot be written (%1)."))
        .arg(localizedSystemReason(failure).value_or(failure));
}

void PageRecovery::offer(std::function<void()> then)
{
    if (!then)
        then = [] {};
    if (m_unclaimed)
        m_toast(*unprotectedMessage());
    std::optional<OrphanRecovery> orphan = m_folder.takeOrphan();
    if (!orphan)
        return then();
    switch (m_options.ask(m_page)) {
    case RestoreAnswer::restore:
        return restore(std::move(*orphan), std::move(then));
    case RestoreAnswer::discard:
        m_folder.remove(*orphan);
        break;
    case RestoreAnswer::later:
        break; // its lock is let go with it: offered again at the next start
    }
    then();
}

void PageRecovery::restore(OrphanRecovery orphan, std::function<void()> then)
{
    const QString path = orphan.path;
    auto reading = QtConcurrent::run(&fileTaskPool(), [read = m_options.read, path,
                                                       store = m_controller.history().tileStore()] {
        return read(path, store);
    });
    whenSettled(this, reading, [this, orphan = std::move(orphan), then](QFuture<RecoveredWork> done) mutable {
        const auto opened = qScopeGuard(then);
        if (const std::optional<QString> reason = failureOf(done)) {
            m_folder.setAside(orphan);
            m_toast(localized(QStringLiteral("Impossible de restaurer le travail non enregistré : "),
                              QStringLiteral("Could not restore the unsaved work: ")) + *reason);
            return;
        }
        if (done.resultCount() == 0)
            return; // dropped at quit: still on disk for the next start
        if (m_controller.modified) {
            // Work begun meanwhile is not replaced; the recovered one waits for the next start.
            m_toast(localized(QStringLiteral("Le travail non enregistré sera proposé au prochain démarrage."),
                              QStringLiteral("The unsaved work will be offered at the next start.")));
            return;
        }
        // Still modified, and still tied to the files it came from: saving goes where it went before.
        RecoveredWork work = done.result();
        m_controller.openDocument(work.document, work.origin.projectPath, true, work.origin.picturePath,
                                  std::move(work.history.steps), work.history.currentIds);
        if (work.history.problem)
            m_toast(historyNotReadMessage(*work.history.problem));
        // It is this run's copy now, until the next autosave replaces it. Without autosave, or
        // when it cannot be moved, it stays where it is and is offered again at the next start.
        if (m_autosave)
            m_folder.adopt(orphan);
    });
}

void PageRecovery::discard()
{
    if (!m_autosave)
        return;
    // The copy under way would be removed as soon as it is written: it stops instead, so that a
    // quit does not wait seconds for the encoding of a large picture nobody will read.
    const std::shared_ptr<std::atomic<bool>> &abandoned = m_options.abandoned;
    if (abandoned)
        abandoned->store(true);
    m_autosave->discard(true);
    if (abandoned)
        abandoned->store(false);
}

} // namespace lumetra
