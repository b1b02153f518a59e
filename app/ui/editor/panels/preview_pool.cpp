/*
 * Creates the one-thread preview pool at the first call and returns it from then on.
 */
#include "ui/editor/panels/preview_pool.h"

#include "ui/wait_at_quit.h"

#include <QThread>
#include <QThreadPool>

namespace lumetra {

QThreadPool &previewPool()
{
    static QThreadPool *pool = newPoolWaitedAtQuit(1, QThread::LowPriority);
    return *pool;
}

} // namespace lumetra
