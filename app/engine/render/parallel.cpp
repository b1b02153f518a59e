#include "render/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace lumetra {

namespace {

// Helper threads started once and kept: starting and joining threads on every call cost more than
// the work of a small picture's pass, and a render makes several such calls.
class Helpers {
public:
    static Helpers &instance()
    {
        // Never destroyed: the helpers wait on it until the process ends.
        static Helpers *const helpers = new Helpers(int(std::max(1u, std::thread::hardware_concurrency())) - 1);
        return *helpers;
    }

    int count() const { return m_count; }

    // Runs job on the calling thread and on up to `wanted` helpers, and returns once none of them
    // is still inside it. False, without running it, when the helpers are busy with another call
    // (a nested one, or another thread's): the caller then does the work alone.
    bool run(int wanted, const std::function<void()> &job)
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_job)
                return false;
            startThreads();
            m_job = &job;
            m_seats = std::min(wanted, m_started);
        }
        m_wake.notify_all();
        struct Finish { // also when job throws on this thread: helpers may still be inside it
            Helpers &h;
            ~Finish()
            {
                std::unique_lock lock(h.m_mutex);
                h.m_seats = 0; // a helper waking late finds nothing to join
                h.m_done.wait(lock, [&] { return h.m_inside == 0; });
                h.m_job = nullptr;
            }
        } finish{*this};
        job();
        return true;
    }

private:
    explicit Helpers(int count) : m_count(std::max(0, count)) {}

    // Under m_mutex.
    void startThreads()
    {
        while (m_started < m_count) {
            try {
                std::thread([this] { serve(); }).detach();
            } catch (...) { // no thread to be had: the jobs get fewer helpers
                return;
            }
            ++m_started;
        }
    }

    void serve()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_seats > 0; });
            --m_seats;
            ++m_inside;
            const std::function<void()> *job = m_job;
            lock.unlock();
            (*job)();
            lock.lock();
            if (--m_inside == 0)
                m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    const int m_count;
    int m_started = 0;
    const std::function<void()> *m_job = nullptr;
    int m_seats = 0, m_inside = 0;
};

} // namespace

void parallelFor(int count, int minPerThread, const std::function<void(int, int)> &work)
{
    if (count <= 0)
        return;
    Helpers &helpers = Helpers::instance();
    const int threads = std::min(helpers.count() + 1, count / std::max(1, minPerThread));
    if (threads <= 1) {
        work(0, count);
        return;
    }
    // Small chunks taken in turn keep both cores busy when some rows cost more than others.
    const int chunk = std::max(1, std::min(minPerThread, count / (threads * 8)));
    std::atomic<int> next{0};
    const std::function<void()> run = [&] {
        for (int begin; (begin = next.fetch_add(chunk)) < count;)
            work(begin, std::min(count, begin + chunk));
    };
    if (!helpers.run(threads - 1, run))
        run();
}

void parallelForPixels(int count, long long pixelsPerItem, const std::function<void(int, int)> &work)
{
    constexpr long long kPixelsPerThread = 1 << 17;
    const long long per = std::max(1LL, pixelsPerItem);
    parallelFor(count, int(std::min<long long>(count + 1LL, (kPixelsPerThread + per - 1) / per)), work);
}

} // namespace lumetra
