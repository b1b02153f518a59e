/*
 * Cuts a picture into tiles held by a shared TileStore and puts it together again. Each object
 * owns one holding per entry of its tile list: the constructors take or adopt them, and the
 * destructor gives them back. Cutting runs on the calling thread, while rebuilding spreads rows of
 * tiles over several threads, each reading through its own scratch buffer.
 */
#include "history/tiled_image.h"

#include "render/parallel.h"

#include <atomic>
#include <cstring>
#include <exception>
#include <new>

namespace lumetra {

namespace {

// Rounds up, so a partial tile counts: a length of 130 gives (130 + 63) / 64 = 3, and 0 gives 0.
int tilesAcross(int length) { return (length + TiledImage::kTile - 1) / TiledImage::kTile; }

// The tile's rectangle within an image of the given size.
struct TileRect {
    int x, y, width, height;
    int bytes() const { return width * height * 4; }
};

TileRect tileRect(QSize size, int column, int row)
{
    const int x = column * TiledImage::kTile, y = row * TiledImage::kTile;
    // Edge tiles are cut short: in a picture 130 wide, column 2 starts at 128 and is 2 pixels
    // wide.
    return {x, y, std::min(TiledImage::kTile, size.width() - x), std::min(TiledImage::kTile, size.height() - y)};
}

bool sameTile(const Image &a, const Image &b, const TileRect &r)
{
    const size_t rowBytes = size_t(r.width) * 4;
    for (int line = 0; line < r.height; ++line)
        if (std::memcmp(a.constBits() + (r.y + line) * a.bytesPerLine() + r.x * 4,
                        b.constBits() + (r.y + line) * b.bytesPerLine() + r.x * 4, rowBytes) != 0)
            return false;
    return true;
}

unsigned char *tileScratch()
{
    // Large enough for a full tile at 4 bytes a pixel. The next use on the same thread overwrites
    // it, so the contents must be consumed before then.
    thread_local unsigned char scratch[TiledImage::kTile * TiledImage::kTile * 4];
    return scratch;
}

} // namespace

TiledImage::TiledImage(const Image &image, std::shared_ptr<TileStore> store, quint64 stamp,
                       const Image &reference, const TiledImage *referenceTiles)
    : m_size(image.size()), m_store(std::move(store))
{
    const int columns = tilesAcross(m_size.width()), rows = tilesAcross(m_size.height());
    // An identifier means something only in the store that issued it, and equal sizes make the
    // same index cover the same place in both pictures.
    const bool useReference = referenceTiles && referenceTiles->m_store == m_store && !reference.isNull() &&
                              reference.size() == m_size && referenceTiles->m_size == m_size;
    // Reserved up front so that push_back cannot throw between taking a holding and recording it;
    // the catch below then releases exactly what was taken.
    m_tiles.reserve(size_t(columns) * size_t(rows));
    // On the calling thread alone: the history's worker leaves the other cores to the UI's work.
    unsigned char *buffer = tileScratch();
    try {
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                const TileRect r = tileRect(m_size, column, row);
                if (useReference && sameTile(image, reference, r)) {
                    // The number of tiles pushed so far is the index of the current one, as both
                    // lists go row by row.
                    const TileId id = referenceTiles->m_tiles[m_tiles.size()];
                    m_store->retain(id, stamp);
                    m_tiles.push_back(id);
                    continue;
                }
                const int rowBytes = r.width * 4;
                // Lines are packed without the image's stride, so padding bytes never reach the
                // hash or the compare.
                for (int line = 0; line < r.height; ++line)
                    std::memcpy(buffer + line * rowBytes,
                                image.constBits() + (r.y + line) * image.bytesPerLine() + r.x * 4, size_t(rowBytes));
                m_tiles.push_back(m_store->add(buffer, r.bytes(), stamp));
            }
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the holdings are
        // given back here.
        for (TileId id : m_tiles)
            m_store->release(id);
        throw;
    }
}

// Nothing is retained: the caller's holdings become this object's, and the caller must not release
// them as well.
TiledImage::TiledImage(QSize size, std::shared_ptr<TileStore> store, std::vector<TileId> tiles)
    : m_size(size), m_store(std::move(store)), m_tiles(std::move(tiles))
{
}

int TiledImage::tilesFor(QSize size) { return tilesAcross(size.width()) * tilesAcross(size.height()); }

QRect TiledImage::tilePlace(QSize size, int index)
{
    // index must be below tilesFor(size). With a width of 130 there are 3 columns, so index 4 is
    // column 1, row 1, at (64, 64).
    const int columns = tilesAcross(size.width());
    const auto r = tileRect(size, index % columns, index / columns);
    return QRect(r.x, r.y, r.width, r.height);
}

TiledImage::~TiledImage()
{
    for (TileId id : m_tiles)
        m_store->release(id);
}

Image TiledImage::toImage() const
{
    QImage pixels(m_size, Image::kFormat);
    if (pixels.isNull())
        throw std::bad_alloc();
    const int columns = tilesAcross(m_size.width()), rows = tilesAcross(m_size.height());
    // Taken once before the work is shared out: the non-const bits() may detach the image, which
    // must not happen while threads write to it.
    uchar *bits = pixels.bits();
    const qsizetype stride = pixels.bytesPerLine();
    std::exception_ptr failure;
    std::atomic<bool> failed = false;
    // The unit of work is a whole row of tiles, so different units write to different lines of the
    // picture and need no lock.
    parallelForPixels(rows, qint64(m_size.width()) * kTile, [&](int first, int last) {
        try {
            unsigned char *buffer = tileScratch();
            for (int row = first; row < last && !failed; ++row)
                for (int column = 0; column < columns; ++column) {
                    const TileRect r = tileRect(m_size, column, row);
                    m_store->read(m_tiles[size_t(row) * size_t(columns) + size_t(column)], buffer);
                    const int rowBytes = r.width * 4;
                    for (int line = 0; line < r.height; ++line)
                        std::memcpy(bits + (r.y + line) * stride + r.x * 4, buffer + line * rowBytes, size_t(rowBytes));
                }
        } catch (...) {
            // Only the first thread to fail stores its exception; the others see the flag and stop
            // before their next row.
            if (!failed.exchange(true))
                failure = std::current_exception();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
    return Image(pixels);
}

} // namespace lumetra
