/*
 * Moves a picture between flat pixels and tiles under one mutex. claimConversion comes before
 * convert; once set, the tiles stay, so flat pixels can be dropped and rebuilt repeatedly.
 */
#include "history/held_image.h"

namespace lumetra {

Image HeldImage::flat()
{
    std::lock_guard lock(m_mutex);
    // Rebuilding under the lock makes a second caller wait and share the same result.
    if (m_flat.isNull() && m_tiles)
        m_flat = m_tiles->toImage();
    return m_flat;
}

HeldImage::Contents HeldImage::contents() const
{
    std::lock_guard lock(m_mutex);
    return {m_flat, m_tiles};
}

qint64 HeldImage::flatKey() const
{
    std::lock_guard lock(m_mutex);
    return m_flat.isNull() ? 0 : m_flat.qimage().cacheKey();
}

bool HeldImage::claimConversion()
{
    std::lock_guard lock(m_mutex);
    // A failed conversion is not tried again.
    if (m_tiles || m_queued || m_failed || !flatHeldAlone())
        return false;
    m_queued = true;
    return true;
}

void HeldImage::convert(const std::shared_ptr<TileStore> &store, TilingReference &reference)
{
    Image source;
    {
        // Only the copy is locked; tiling runs outside, so readers are not held up.
        std::lock_guard lock(m_mutex);
        source = m_flat;
    }
    std::shared_ptr<const TiledImage> tiles;
    try {
        if (!source.isNull())
            tiles = std::make_shared<const TiledImage>(source, store, m_stamp, reference.flat, reference.tiles.get());
    } catch (const std::exception &) {
        // Out of memory while tiling: the flat picture is still whole and stays.
    }
    // This extra share must go first, or flatHeldAlone below would be false and the pixels would
    // stay.
    source = Image();
    std::lock_guard lock(m_mutex);
    m_queued = false;
    if (!tiles) {
        m_failed = true;
        return;
    }
    m_tiles = std::move(tiles);
    // The flat pixels go on as the reference only, until the next picture is tiled.
    const bool alone = flatHeldAlone();
    // Taken after alone was computed, since this share would make it false.
    reference.flat = m_flat;
    reference.tiles = m_tiles;
    if (alone)
        m_flat = Image();
}

void HeldImage::dropFlatIfTiled()
{
    std::lock_guard lock(m_mutex);
    if (m_tiles && flatHeldAlone())
        m_flat = Image();
}

qint64 HeldImage::flatBytesHeldAlone() const
{
    std::lock_guard lock(m_mutex);
    return flatHeldAlone() ? qint64(m_flat.qimage().sizeInBytes()) : 0;
}

bool HeldImage::tiled() const
{
    std::lock_guard lock(m_mutex);
    return bool(m_tiles);
}

} // namespace lumetra
