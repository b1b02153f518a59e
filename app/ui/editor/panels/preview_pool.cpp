#include "ui/editor/panels/preview_pool.h"

#include "ui/wait_at_quit.h"

#include <QThread>
#include <QThreadPool>

namespace lumetra {

QThreadPool &previewPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setThreadPriority(QThread::LowPriority);
        waitAtQuit(p);
        return p;
    }();
    return *pool;
}

} // namespace lumetra
