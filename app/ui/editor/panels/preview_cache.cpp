/*
 * Runs preview jobs on the preview pool, then stores their pictures and announces them with
 * ready().
 */
#include "ui/editor/panels/preview_cache.h"

#include "support/when_finished.h"
#include "ui/editor/panels/preview_pool.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace lumetra {

PreviewCache::PreviewCache(int kilobytes, QObject *parent) : QObject(parent), m_cache(kilobytes) {}

void PreviewCache::request(const QString &jobName, Job job)
{
    // A failed name stays refused for the life of this cache; a successful one may run again, for
    // instance after its pictures were evicted.
    if (m_running.contains(jobName) || m_failed.contains(jobName))
        return;
    m_running.insert(jobName);
    auto computing = QtConcurrent::run(&previewPool(), [job = std::move(job)]() -> Batch {
        try {
            return job();
        } catch (...) {
            return {}; // a preview that cannot be made stays empty
        }
    });
    whenFinished(this, computing, [this, jobName](const Batch &batch) {
        m_running.remove(jobName);
        if (batch.empty())
            m_failed.insert(jobName);
        // The cache owns each copy. 100 x 100 pixels at 4 bytes cost 39; the minimum of 1 makes
        // tiny pictures count too.
        for (const auto &[key, image] : batch)
            m_cache.insert(key, new QImage(image), std::max<int>(1, int(image.sizeInBytes() / 1024)));
        emit ready();
    });
}

} // namespace lumetra
