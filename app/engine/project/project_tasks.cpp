#include "project/project_tasks.h"

#include "files/file_tasks.h"

#include <QtConcurrent/QtConcurrentRun>

namespace lumetra {

QFuture<OpenedProject> readProjectTask(const QString &path)
{
    return QtConcurrent::run(&fileTaskPool(), [path] {
        OpenedProject opened;
        opened.document = readProjectFile(path, nullptr, &opened.notes);
        return opened;
    });
}

QFuture<QString> writeProjectTask(Document document, const QString &path, std::shared_ptr<ProjectEncodeCache> cache)
{
    return QtConcurrent::run(&fileTaskPool(), [document = std::move(document), path, cache] {
        writeProjectFile(document, path, cache.get());
        if (cache)
            cache->prune(document);
        return path;
    });
}

} // namespace lumetra
