#pragma once
// Keeps a recovery copy of the editor's document on disk while it holds work at risk (modified,
// or layers no project file holds: an export clears modified but keeps no layer). Shortly
// after a change (bursts of changes make one write), never while a stroke or a drag is under way,
// the document is copied (the images are shared, so no pixel is copied here) and written on a
// worker. One write at a time: a change made during a write is written once that one ends. A
// failed write is logged in one line and tried again at the next change; from the first failure
// until a write succeeds (or no copy is needed any more) the work is unprotected, which the page
// shows.

#include "history/kept_history.h"
#include "models/document.h"
#include "project/work_origin.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

class QThreadPool;

namespace lumetra {

class EditorController;

class Autosave : public QObject {
    Q_OBJECT
public:
    // Writes the document, with the files its work came from, to path, whole or not at all;
    // throws on failure. Runs on the worker.
    using Writer = std::function<void(const Document &document, const WorkOrigin &origin, const KeptHistory &history,
                                      const QString &path)>;

    static constexpr int kSettleMs = 1000; // from the first change of a burst to its write
    static constexpr int kHeldRetryMs = 150;

    Autosave(EditorController &controller, QString path, Writer writer, QThreadPool &pool, QObject *parent = nullptr);

    // While this answers true (a gesture in progress) no snapshot is taken; asked before each one.
    void setHeld(std::function<bool()> held) { m_held = std::move(held); }
    void setDelays(int settleMs, int heldRetryMs);

    // Writes now unless a write is under way (then once it ends): the snapshot and its hand-over
    // to the worker are all that runs here.
    void writeNow() { due(); }

    // Forgets the recovery copy: nothing more is written and the file is removed, after the write
    // under way if there is one. wait: that write is waited for here (at quit, where nothing may
    // be left to run later).
    void discard(bool wait = false);

    const QString &path() const { return m_path; }
    bool writing() const { return m_writing; }
    // The reason the last write failed while the work is unprotected; none otherwise.
    const std::optional<QString> &unprotectedBecause() const { return m_unprotectedBecause; }

signals:
    void written();
    void failed(const QString &reason);
    // The work became unprotected (once per run of failures) or protected again.
    void protectionChanged();

private:
    void controllerChanged(bool documentOrHistory);
    void due();
    void write();
    void writeSettled(int number, const QFuture<void> &done);
    void removeFile();
    void setUnprotectedBecause(std::optional<QString> reason);

    EditorController &m_controller;
    QString m_path;
    Writer m_writer;
    QThreadPool &m_pool;
    std::function<bool()> m_held;
    QTimer m_timer;
    int m_settleMs = kSettleMs;
    int m_heldRetryMs = kHeldRetryMs;
    QFuture<void> m_write;
    bool m_writing = false;
    int m_writeNumber = 0; // tells a write's late end from the end of the write under way
    bool m_again = false;           // a change arrived while writing
    bool m_removeAfterWrite = false;
    bool m_mayBeOnDisk = false;
    std::optional<QString> m_unprotectedBecause;
};

} // namespace lumetra
