/*
 * Keeps encoded pictures in one table guarded by a mutex, which each method holds while it touches
 * the table. Keys come from the same plan the writer starts from, so prune can tell which entries
 * a document still needs.
 */
#include "project/project_file.h"
#include "project/project_plan.h"

#include <QMutexLocker>

namespace lumetra {

void ProjectEncodeCache::prune(const Document &document)
{
    QSet<QString> used;
    for (const PictureJob &job : planProject(document).pictures)
        used.insert(job.key);
    // Locked only after planning, so threads in find or store don't wait for it.
    const QMutexLocker lock(&m_mutex);
    m_pictures.removeIf([&](const auto &entry) { return !used.contains(entry.key()); });
}

std::optional<ProjectEncodeCache::Picture> ProjectEncodeCache::find(const QString &key) const
{
    const QMutexLocker lock(&m_mutex);
    const auto found = m_pictures.constFind(key);
    if (found == m_pictures.constEnd())
        return std::nullopt;
    // A copy, so a later prune can't take it away from the caller.
    return *found;
}

void ProjectEncodeCache::store(const QString &key, Picture picture)
{
    const QMutexLocker lock(&m_mutex);
    m_pictures.insert(key, std::move(picture));
}

qsizetype ProjectEncodeCache::size() const
{
    const QMutexLocker lock(&m_mutex);
    return m_pictures.size();
}

} // namespace lumetra
