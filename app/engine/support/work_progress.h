#pragma once
// How far a long piece of work has gone, shared between the worker that advances it and the screen
// that shows it. Workers add whole bands, layers or stages at a time (one relaxed atomic add each,
// never per pixel); the screen reads it on a timer. Work with no measure (a decode, a filter,
// whose passes differ from one filter to the next) uses none and keeps the spinner.

#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <functional>

namespace lumetra {

// What the work is, for the label the screen shows beside the percentage.
enum class WorkKind { exportPicture, saveProject };

class WorkProgress {
public:
    explicit WorkProgress(WorkKind kind) : m_kind(kind) {}

    WorkKind kind() const { return m_kind; }

    // Set by the work once it knows its size, before its first advance.
    void setTotal(qint64 units) { m_total.store(units, std::memory_order_relaxed); }
    void advance(qint64 units)
    {
        const qint64 done = m_done.fetch_add(units, std::memory_order_relaxed) + units;
        if (m_onAdvance)
            m_onAdvance(done);
    }

    qint64 done() const { return m_done.load(std::memory_order_relaxed); }
    qint64 total() const { return m_total.load(std::memory_order_relaxed); }
    // 0 to 1; nothing known yet reads 0.
    double fraction() const
    {
        const qint64 all = total();
        return all > 0 ? std::clamp(double(done()) / double(all), 0.0, 1.0) : 0.0;
    }

    // Called on the advancing thread with the count reached, for watching every step (tests). Set
    // before the work starts.
    void onAdvance(std::function<void(qint64 done)> watcher) { m_onAdvance = std::move(watcher); }

private:
    const WorkKind m_kind;
    std::atomic<qint64> m_done = 0;
    std::atomic<qint64> m_total = 0;
    std::function<void(qint64)> m_onAdvance;
};

} // namespace lumetra
