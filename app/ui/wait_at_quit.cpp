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

void waitAtQuit(QThreadPool *pool)
{
    if (pools().empty())
        qAddPostRoutine(finishPools); // runs as the application object is destroyed
    pools().push_back(pool);
}

} // namespace lumetra
