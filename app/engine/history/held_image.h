#pragma once
// One picture as the history holds it. It stays flat while anyone else (the document, the
// clipboard) still shares it, since tiling it then would save nothing; once the history alone holds
// it, a background worker cuts it into tiles and the flat pixels are let go. Restoring it rebuilds
// a flat image with the same bytes, which is kept until the history alone holds it again.

#include "history/tiled_image.h"
#include "models/image.h"

#include <memory>
#include <mutex>

namespace lumetra {

// The picture tiled last with its tiles, which the next conversion compares against: the worker
// keeps it while more pictures wait (see TiledImage).
struct TilingReference {
    Image flat;
    std::shared_ptr<const TiledImage> tiles;
};

class HeldImage {
public:
    HeldImage(Image image, quint64 stamp) : m_flat(std::move(image)), m_stamp(stamp) {}
    // A picture read back as tiles (a project file's history).
    explicit HeldImage(std::shared_ptr<const TiledImage> tiles) : m_tiles(std::move(tiles)), m_stamp(0) {}

    // What is held now, without rebuilding anything: the flat picture, the tiles, or both.
    struct Contents {
        Image flat;
        std::shared_ptr<const TiledImage> tiles;
    };
    Contents contents() const;

    // The flat picture, rebuilt from the tiles when it was let go. Throws TileReadError, bad_alloc.
    Image flat();
    // The identity of the flat picture, 0 when only the tiles are left.
    qint64 flatKey() const;
    // True (and marked as queued) when the picture should be cut into tiles now: it is flat, has no
    // tiles yet, nobody else holds it and no conversion is queued.
    bool claimConversion();
    // Cuts the picture into tiles, then lets the flat pixels go if nobody took them meanwhile.
    // Runs on the worker; a failure (out of memory) leaves the picture flat. The reference is
    // compared against and then becomes this picture.
    void convert(const std::shared_ptr<TileStore> &store, TilingReference &reference);
    // Lets the flat pixels go when the tiles are ready and nobody else holds them.
    void dropFlatIfTiled();
    // Bytes of flat pixels that only the history keeps alive.
    qint64 flatBytesHeldAlone() const;
    bool tiled() const;

private:
    // Only this record holds the flat pixels. The lock is held, so no one can take a copy meanwhile.
    bool flatHeldAlone() const { return !m_flat.isNull() && m_flat.qimage().isDetached(); }

    mutable std::mutex m_mutex;
    Image m_flat;
    std::shared_ptr<const TiledImage> m_tiles;
    quint64 m_stamp;
    bool m_queued = false;
    bool m_failed = false;
};

} // namespace lumetra
