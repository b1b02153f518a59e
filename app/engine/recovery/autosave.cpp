/*
 * Turns document and history changes into background writes of one recovery file. A change starts
 * a single-shot timer; when it fires, the document is snapshotted and handed to a worker, whose
 * end is reported back here. Shared flags allow one write at a time and remember what must follow
 * it: another write, or removal of the file.
 */
#include "recovery/autosave.h"

#include "controller/editor_controller.h"
#include "recovery/recovery_folder.h"
#include "support/failure_text.h"
#include "support/when_finished.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace lumetra {

Autosave::Autosave(EditorController &controller, QString path, Writer writer, QThreadPool &pool, QObject *parent)
    : QObject(parent), m_controller(controller), m_path(std::move(path)), m_writer(std::move(writer)), m_pool(pool)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Autosave::due);
    connect(&controller, &EditorController::changed, this,
            [this](Changes what) { controllerChanged(what.testAnyFlags(Change::document | Change::history)); });
}

void Autosave::setDelays(int settleMs, int heldRetryMs)
{
    m_settleMs = settleMs;
    m_heldRetryMs = heldRetryMs;
}

void Autosave::controllerChanged(bool documentOrHistory)
{
    if (!documentOrHistory)
        return;
    if (!m_controller.workAtRisk()) {
        // Saved, or replaced by another document: there is nothing left to recover.
        if (m_mayBeOnDisk || m_writing || m_timer.isActive())
            discard();
        return;
    }
    // The first change of a burst sets the time; later ones ride along, so steady editing is
    // still written every settle period.
    if (!m_timer.isActive())
        m_timer.start(m_settleMs);
}

void Autosave::due()
{
    if (m_controller.busy || (m_held && m_held())) {
        m_timer.start(m_heldRetryMs);
        return;
    }
    // The running write took its snapshot earlier, so one more is needed; several such requests
    // collapse into the one flag.
    if (m_writing) {
        m_again = true;
        return;
    }
    write();
}

void Autosave::write()
{
    m_writing = true;
    m_again = false;
    m_removeAfterWrite = false;
    m_mayBeOnDisk = true;
    // The captures are evaluated here, before the worker starts, so the lambda does not touch the
    // controller from the worker.
    m_write = QtConcurrent::run(&m_pool, [writer = m_writer, document = m_controller.doc.copy(),
                                          origin = WorkOrigin{m_controller.path, m_controller.projectPath},
                                          history = m_controller.history().kept(),
                                          path = m_path] { writer(document, origin, history, path); });
    // If discard waits for write 3 and write 4 then starts, the late notice for 3 finds m_writing
    // true again; the differing number keeps it from ending write 4.
    const int number = ++m_writeNumber;
    whenSettled(this, m_write, [this, number](const QFuture<void> &done) { writeSettled(number, done); });
}

void Autosave::writeSettled(int number, const QFuture<void> &done)
{
    if (!m_writing || number != m_writeNumber)
        return; // already waited for by discard
    m_writing = false;
    const std::optional<QString> failure = failureOf(done);
    if (failure) {
        qWarning("autosave: could not write the recovery file: %s", qPrintable(*failure));
        if (!m_removeAfterWrite && !m_unprotectedBecause)
            setUnprotectedBecause(failure);
        emit failed(*failure);
    }
    if (m_removeAfterWrite) {
        removeFile();
    } else if (!failure) {
        setUnprotectedBecause(std::nullopt);
        emit written();
    }
    // Goes through due rather than write, so a gesture begun meanwhile still postpones the
    // snapshot.
    if (m_again && m_controller.workAtRisk())
        due();
}

void Autosave::discard(bool wait)
{
    m_timer.stop();
    m_again = false;
    if (m_writing && wait) {
        m_writing = false;
        // waitForFinished rethrows the writer's exception, which must not skip the removal below.
        try {
            m_write.waitForFinished();
        } catch (...) {
            // a failed write leaves at most its own temporary file, which the writer cleans up
        }
    }
    // The write still running could put the file back after a removal here, so writeSettled
    // removes it instead.
    if (m_writing)
        m_removeAfterWrite = true;
    else
        removeFile();
}

void Autosave::setUnprotectedBecause(std::optional<QString> reason)
{
    // Compares presence, not text: a second failure in a row keeps the first reason and emits
    // nothing.
    if (reason.has_value() == m_unprotectedBecause.has_value())
        return;
    m_unprotectedBecause = std::move(reason);
    emit protectionChanged();
}

void Autosave::removeFile()
{
    // No copy is needed any more: nothing is left unprotected.
    setUnprotectedBecause(std::nullopt);
    m_removeAfterWrite = false;
    // Cleared even if the removal fails, so later changes with no work at risk do not each try it
    // again.
    m_mayBeOnDisk = false;
    if (!removeRecoveryEntry(m_path))
        qWarning("autosave: could not remove the recovery file %s", qPrintable(m_path));
}

} // namespace lumetra
