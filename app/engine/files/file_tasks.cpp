/*
 * Queues decodes and exports on one shared single-thread pool, so they run one at a time.
 */
#include "files/file_tasks.h"

#include "files/file_export.h"
#include "codecs/image_decoder.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace lumetra {

QThreadPool &fileTaskPool()
{
    // Never deleted, so exit does not wait in a pool destructor for a running task.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

QFuture<Image> decodeFileTask(const QString &path)
{
    return QtConcurrent::run(&fileTaskPool(), [path] { return decodeFile(path); });
}

QFuture<QString> exportDocumentTask(Document document, const QString &chosenPath, std::shared_ptr<WorkProgress> progress)
{
    // The lambda keeps its own share of progress, so the raw pointer stays valid until the export
    // returns.
    return QtConcurrent::run(&fileTaskPool(), [document = std::move(document), chosenPath, progress] {
        return exportDocumentTo(document.background, document.layers, document.docSize, chosenPath, progress.get());
    });
}

} // namespace lumetra
