#include "ui/viewer/display_cache.h"

#include "ui/wait_at_quit.h"
#include "support/when_finished.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace lumetra {

namespace {

qint64 bytesOf(const QImage &image) { return std::max<qint64>(1, image.sizeInBytes()); }

} // namespace

QThreadPool &DisplayCache::pool()
{
    static QThreadPool *pool = newPoolWaitedAtQuit(3);
    return *pool;
}

DisplayCache::DisplayCache(Decoder decoder, qint64 budgetBytes, QObject *parent)
    : QObject(parent), m_decoder(std::move(decoder)), m_budget(budgetBytes)
{
}

DisplayCache::~DisplayCache()
{
    for (const CancelFlag &cancelled : std::as_const(m_running))
        cancelled->store(true);
}

bool DisplayCache::serves(const Entry &entry, QSize bound) const
{
    if (entry.picture.isWhole())
        return true;
    // One pixel short is the rounding of a fit, not a blur.
    const QSize needed = displaySizeWithin(entry.picture.fullSize, bound);
    return entry.picture.image.width() >= needed.width() - 1 && entry.picture.image.height() >= needed.height() - 1;
}

void DisplayCache::want(const QStringList &paths, QSize bound)
{
    m_bound = bound;
    // As many as the budget holds at this size; the shown one always.
    const qint64 each = std::max<qint64>(1, qint64(bound.width()) * bound.height() * 4);
    const int fit = int(std::clamp<qint64>(m_budget / each, 1, paths.size()));
    m_wanted = paths.mid(0, fit);
    // Decodes not yet taken up by a worker are called off when the user has stepped past them,
    // and called back on when they are wanted again.
    for (auto it = m_running.cbegin(); it != m_running.cend(); ++it)
        it.value()->store(!m_wanted.contains(it.key()));
    for (const QString &path : std::as_const(m_wanted))
        if (auto it = m_entries.find(path); it != m_entries.end())
            it->lastUse = ++m_clock;
    startDecodes();
    evict();
}

bool DisplayCache::isDecoding(const QString &path) const
{
    const auto it = m_running.constFind(path);
    return it != m_running.constEnd() && !it.value()->load();
}

std::optional<DisplayPicture> DisplayCache::picture(const QString &path) const
{
    const auto it = m_entries.constFind(path);
    if (it == m_entries.constEnd() || !serves(*it, m_bound))
        return std::nullopt;
    return it->picture;
}

std::optional<DisplayPicture> DisplayCache::anyPicture(const QString &path) const
{
    const auto it = m_entries.constFind(path);
    if (it == m_entries.constEnd())
        return std::nullopt;
    return it->picture;
}

void DisplayCache::startDecodes()
{
    for (int i = 0; i < m_wanted.size(); ++i) {
        const QString &path = m_wanted[i];
        if (m_running.contains(path) || m_failed.contains(path))
            continue;
        if (const auto it = m_entries.constFind(path); it != m_entries.constEnd() && serves(*it, m_bound))
            continue;
        // The shown picture starts at once; neighbours decode one at a time, so that at most one
        // of them shares the processor with the picture the user is waiting for.
        if (i > 0) {
            for (auto it = m_running.cbegin(); it != m_running.cend(); ++it)
                if (it.key() != m_wanted.first() && !it.value()->load())
                    return;
        }
        start(path);
    }
}

void DisplayCache::start(const QString &path)
{
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    m_running.insert(path, cancelled);
    ++m_started;
    Decoder decoder = m_decoder;
    const QSize bound = m_bound;
    auto decoding = QtConcurrent::run(&pool(), [decoder, path, bound, cancelled]() -> Outcome {
        if (cancelled->load())
            return {std::nullopt, true};
        try {
            return {decoder(path, bound), false};
        } catch (...) {
            return {std::nullopt, false};
        }
    });
    whenFinished(this, decoding, [this, path](const Outcome &outcome) { finished(path, outcome); });
}

void DisplayCache::finished(const QString &path, const Outcome &outcome)
{
    m_running.remove(path);
    if (outcome.cancelled) {
        // Nothing to keep; it may be wanted again already.
    } else if (!outcome.picture || outcome.picture->image.isNull()) {
        m_failed.insert(path);
        emit decoded(path);
    } else {
        auto it = m_entries.find(path);
        if (it != m_entries.end())
            m_bytes -= it->cost;
        const DisplayPicture &picture = *outcome.picture;
        m_entries.insert(path, Entry{picture, bytesOf(picture.image), ++m_clock});
        m_bytes += bytesOf(picture.image);
        emit decoded(path);
    }
    evict();
    startDecodes();
}

void DisplayCache::evict()
{
    while (m_bytes > m_budget && !m_entries.isEmpty()) {
        // The least recently used picture nobody wants, else the least needed of the wanted ones
        // (never the shown one).
        QString victim;
        quint64 oldest = std::numeric_limits<quint64>::max();
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
            if (!m_wanted.contains(it.key()) && it->lastUse < oldest) {
                oldest = it->lastUse;
                victim = it.key();
            }
        if (victim.isEmpty())
            for (int i = int(m_wanted.size()) - 1; i > 0 && victim.isEmpty(); --i)
                if (m_entries.contains(m_wanted[i]))
                    victim = m_wanted[i];
        if (victim.isEmpty())
            return;
        m_bytes -= m_entries.take(victim).cost;
    }
}

} // namespace lumetra
