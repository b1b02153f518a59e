/*
 * Keeps a list of thread pools and, through one routine run as the application object is
 * destroyed, empties each pool's queue and blocks until its running tasks end.
 */
#include "ui/wait_at_quit.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <vector>

namespace lumetra {

namespace {
std::vector<QThreadPool *> &pools()
{
    static std::vector<QThreadPool *> list;
    return list;
}

void finishPools()
{
    for (QThreadPool *pool : pools()) {
        pool->clear();
        pool->waitForDone();
    }
}
} // namespace

QThreadPool *newPoolWaitedAtQuit(int threads, QThread::Priority priority)
{
    auto *pool = new QThreadPool;
    pool->setMaxThreadCount(threads);
    pool->setThreadPriority(priority);
    waitAtQuit(pool);
    return pool;
}

void waitAtQuit(QThreadPool *pool)
{
    // The list never shrinks, so it is empty just for the first pool and the routine is registered
    // once.
    if (pools().empty())
        qAddPostRoutine(finishPools); // runs as the application object is destroyed
    pools().push_back(pool);
}

} // namespace lumetra
