#pragma once
// Small pictures computed off the UI thread and kept by key: preset previews, layer thumbnails,
// text style previews and font samples. A job computes a batch of keyed pictures at once (the
// filter previews share one downscaled picture); asking for a picture that is neither cached nor
// being computed starts its job. The job runs on the preview worker and may finish after the cache
// is gone, so it must capture only values.

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace lumetra {

class PreviewCache : public QObject {
    Q_OBJECT
public:
    using Batch = std::vector<std::pair<QString, QImage>>;
    using Job = std::function<Batch()>;

    explicit PreviewCache(int kilobytes, QObject *parent = nullptr);

    // The cached picture, or nullptr.
    const QImage *find(const QString &key) const { return m_cache.object(key); }
    // Starts job unless one under that name is running or gave nothing before. Its pictures are
    // stored, then ready() fires.
    void request(const QString &jobName, Job job);
    bool isRunning(const QString &jobName) const { return m_running.contains(jobName); }
    int running() const { return int(m_running.size()); }

signals:
    void ready();

private:
    QCache<QString, QImage> m_cache; // cost in kilobytes
    QSet<QString> m_running;
    QSet<QString> m_failed; // jobs that gave nothing: asking again would loop on every repaint
};

} // namespace lumetra
