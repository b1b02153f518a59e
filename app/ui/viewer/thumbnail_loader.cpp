#include "ui/viewer/thumbnail_loader.h"

#include "codecs/display_decode.h"
#include "ui/wait_at_quit.h"
#include "support/when_finished.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace lumetra {

namespace {
// A thumbnail is decoded 160 wide; taller pictures are bounded so a strip of panoramas stays small.
const QSize kThumbBound(160, 240);
constexpr int kCacheKilobytes = 64 * 1024;

// Shared by every loader. Closing the viewer while a big picture's thumbnail decodes does not
// block (the decode finishes on its own and is dropped); quitting the program waits for it.
QThreadPool &thumbnailPool()
{
    static QThreadPool *pool = newPoolWaitedAtQuit(1, QThread::LowPriority);
    return *pool;
}
} // namespace

Image decodeScreenThumbnail(const QString &path, QSize bound, QSize cell)
{
    return Image(decodeCellThumbnail(path, bound, cell).image);
}

ThumbnailLoader::ThumbnailLoader(Decoder decoder, QObject *parent)
    : QObject(parent), m_decoder(std::move(decoder)), m_cache(kCacheKilobytes)
{
}

ThumbnailLoader::~ThumbnailLoader() = default;

QImage ThumbnailLoader::thumbnail(const QString &path, bool *failed)
{
    *failed = m_failed.contains(path);
    if (const QImage *cached = m_cache.object(path))
        return *cached;
    if (!*failed) {
        m_queue.removeAll(path);
        m_queue.append(path);
        startNext();
    }
    return {};
}

QImage ThumbnailLoader::cached(const QString &path) const
{
    const QImage *image = m_cache.object(path);
    return image ? *image : QImage();
}

void ThumbnailLoader::keepOnly(const QSet<QString> &paths)
{
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(), [&](const QString &p) { return !paths.contains(p); }),
                  m_queue.end());
}

void ThumbnailLoader::offer(const QString &path, const QImage &larger)
{
    if (larger.isNull() || m_cache.contains(path) || m_failed.contains(path))
        return;
    m_queue.removeAll(path);
    const QSize size = displaySizeWithin(larger.size(), kThumbBound);
    store(path, larger.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void ThumbnailLoader::store(const QString &path, const QImage &image)
{
    if (image.isNull())
        m_failed.insert(path);
    else
        m_cache.insert(path, new QImage(image), std::max<int>(1, int(image.sizeInBytes() / 1024)));
    emit ready(path);
}

void ThumbnailLoader::setPaused(bool paused)
{
    m_paused = paused;
    startNext();
}

void ThumbnailLoader::startNext()
{
    if (m_running || m_paused || m_queue.isEmpty())
        return;
    const QString path = m_queue.takeLast();
    m_running = true;
    Decoder decoder = m_decoder;
    auto decoding = QtConcurrent::run(&thumbnailPool(), [decoder, path, cell = m_cell]() -> QImage {
        try {
            // Converted on the worker to the screen's own format, so painting never converts.
            return decoder(path, kThumbBound, cell).qimage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        } catch (...) {
            return QImage();
        }
    });
    whenFinished(this, decoding, [this, path](const QImage &image) {
        m_running = false;
        // Offered meanwhile: the thumbnail made from the shown picture stays.
        if (!m_cache.contains(path))
            store(path, image);
        startNext();
    });
}

} // namespace lumetra
