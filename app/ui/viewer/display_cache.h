#pragma once
// The viewer's pictures decoded at screen size: the shown one and its neighbours, decoded off the
// UI thread so that stepping shows the next picture at once. The shown picture always starts
// decoding at once; the neighbours follow one at a time, in the order of need. Queued decodes of
// pictures the user stepped past are dropped, and the memory held stays within a budget.
// The decoder runs on a worker and may finish after the cache is gone: it must not refer to
// anything shorter-lived than itself.

#include "codecs/display_decode.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSize>
#include <atomic>
#include <memory>
#include <QStringList>
#include <functional>

class QThreadPool;
#include <optional>

namespace lumetra {

class DisplayCache : public QObject {
    Q_OBJECT
public:
    using Decoder = std::function<DisplayPicture(const QString &path, QSize bound)>;
    static constexpr qint64 kDefaultBudgetBytes = qint64(256) << 20;

    explicit DisplayCache(Decoder decoder, qint64 budgetBytes = kDefaultBudgetBytes, QObject *parent = nullptr);
    // Calls off the decodes no worker has taken up yet.
    ~DisplayCache() override;

    // The workers the viewer decodes its pictures on: the shown one, a neighbour and a whole
    // picture for a zoom side by side. Closing the viewer never waits for them; quitting does.
    static QThreadPool &pool();

    // The pictures to hold, the shown one first, then its neighbours by need, each to fill bound.
    // Only as many as the budget holds are kept.
    void want(const QStringList &paths, QSize bound);
    // The decoded picture when it is ready and large enough for the bound last asked for.
    std::optional<DisplayPicture> picture(const QString &path) const;
    // Any decoded picture of path, even one decoded for a smaller bound.
    std::optional<DisplayPicture> anyPicture(const QString &path) const;
    bool hasFailed(const QString &path) const { return m_failed.contains(path); }
    bool isDecoding(const QString &path) const;
    // No decode started by this cache is still on a worker.
    bool isIdle() const { return m_running.isEmpty(); }

    qint64 bytesHeld() const { return m_bytes; }
    int decodesStarted() const { return m_started; }

signals:
    // A decode finished, with a picture or a failure.
    void decoded(const QString &path);

private:
    struct Entry {
        DisplayPicture picture;
        qint64 cost = 0;
        quint64 lastUse = 0;
    };

    // A decode the user may call off before a worker takes it up.
    using CancelFlag = std::shared_ptr<std::atomic<bool>>;
    struct Outcome {
        std::optional<DisplayPicture> picture;
        bool cancelled = false;
    };

    bool serves(const Entry &entry, QSize bound) const;
    void startDecodes();
    void start(const QString &path);
    void finished(const QString &path, const Outcome &outcome);
    void evict();

    Decoder m_decoder;
    qint64 m_budget;
    QStringList m_wanted;
    QSize m_bound;
    QHash<QString, Entry> m_entries;
    QHash<QString, CancelFlag> m_running; // started, not finished

    QSet<QString> m_failed;
    qint64 m_bytes = 0;
    quint64 m_clock = 0;
    int m_started = 0;
};

} // namespace lumetra
