/*
 * Hands the synchronous project reader and writer to the file pool. Each task captures its
 * arguments by value, so the caller's own variables may go away while it runs.
 */
#include "project/project_tasks.h"

#include "files/file_tasks.h"

#include <QtConcurrent/QtConcurrentRun>

namespace lumetra {

QFuture<OpenedProject> readProjectTask(const QString &path, std::shared_ptr<TileStore> historyStore)
{
    return QtConcurrent::run(&fileTaskPool(), [path, store = std::move(historyStore)] {
        OpenedProject opened;
        opened.history.store = store;
        opened.document = readProjectFile(path, nullptr, &opened.notes, store ? &opened.history : nullptr);
        return opened;
    });
}

QFuture<QString> writeProjectTask(Document document, const QString &path, std::shared_ptr<ProjectEncodeCache> cache,
                                  ProjectHistory history, std::shared_ptr<WorkProgress> progress)
{
    return QtConcurrent::run(&fileTaskPool(), [document = std::move(document), path, cache, history = std::move(history),
                                               progress] {
        // An empty history goes in as null, so no history entries are written and no progress step
        // is counted for them.
        writeProjectFile(document, path, cache.get(), MergedPicture::full, nullptr,
                         history.steps.empty() ? nullptr : &history, nullptr, progress.get());
        // Reached only after a successful write: a throw above leaves the cache unpruned.
        if (cache)
            cache->prune(document);
        return path;
    });
}

} // namespace lumetra
