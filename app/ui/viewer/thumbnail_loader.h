#pragma once
// Decodes small thumbnails off the UI thread, one at a time on a pool of their own so the shown
// picture's decode never waits behind them, most recent request first, and keeps them cached.
// The decoder runs on a worker and may finish after the loader is gone: it must not refer to
// anything shorter-lived than itself.

#include "models/image.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <functional>

namespace lumetra {

// The viewer's thumbnails: a JPEG's embedded EXIF thumbnail when it fills the cell (in device
// pixels), otherwise the display decoder, so a JPEG decodes at an eighth of its size.
Image decodeScreenThumbnail(const QString &path, QSize bound, QSize cell);

class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    // bound: the size a thumbnail is made at; cell: the device pixels of the entry it fills.
    using Decoder = std::function<Image(const QString &path, QSize bound, QSize cell)>;

    explicit ThumbnailLoader(Decoder decoder, QObject *parent = nullptr);
    ~ThumbnailLoader() override;

    // The cached thumbnail; a null image with failed set when it cannot be decoded. Queues a
    // decode when neither is known.
    QImage thumbnail(const QString &path, bool *failed);
    // The cached thumbnail or a null image; queues nothing.
    QImage cached(const QString &path) const;
    // Drops queued requests for paths no longer on screen.
    void keepOnly(const QSet<QString> &paths);
    int pending() const { return int(m_queue.size()) + (m_running ? 1 : 0); }
    // While paused no new decode starts, so the shown picture's decode has the processor.
    void setPaused(bool paused);
    // The thumbnail of path made from a larger picture of it already decoded (the shown one), so
    // its file is not decoded a second time. Does nothing when the thumbnail is known.
    void offer(const QString &path, const QImage &larger);
    // The device pixels of one entry, passed to the decoder with each request from then on.
    void setCell(QSize devicePixels) { m_cell = devicePixels; }

signals:
    void ready(const QString &path);

private:
    void startNext();
    void store(const QString &path, const QImage &image);

    Decoder m_decoder; // copied into each task, so it may outlive this loader
    QCache<QString, QImage> m_cache; // cost in kilobytes
    QSet<QString> m_failed;
    QStringList m_queue; // newest at the back
    bool m_running = false;
    bool m_paused = false;
    QSize m_cell;
};

} // namespace lumetra
