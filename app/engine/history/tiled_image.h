#pragma once
// A picture as the history keeps it when nothing else holds it: square tiles in a TileStore, row
// by row from the top-left (the last row and column may be narrower). Rebuilding gives the same
// bytes as the picture that was cut.

#include "history/tile_store.h"
#include "models/image.h"

#include <QSize>
#include <memory>
#include <vector>

namespace lumetra {

class TiledImage {
public:
    static constexpr int kTile = 64;

    // Cuts image into tiles held by store; stamp orders them for spilling (see TileStore::add).
    // With a reference (a picture of the same size and its tiles), a tile whose bytes equal the
    // reference's at the same place shares its tile without hashing: successive versions of a
    // layer cost the area that changed, not the whole picture.
    TiledImage(const Image &image, std::shared_ptr<TileStore> store, quint64 stamp,
               const Image &reference = {}, const TiledImage *referenceTiles = nullptr);
    ~TiledImage();
    TiledImage(const TiledImage &) = delete;
    TiledImage &operator=(const TiledImage &) = delete;

    QSize size() const { return m_size; }
    int tileCount() const { return int(m_tiles.size()); }
    // A new flat image with the same bytes. Throws TileReadError, std::bad_alloc.
    Image toImage() const;

private:
    QSize m_size;
    std::shared_ptr<TileStore> m_store;
    std::vector<TileId> m_tiles;
};

} // namespace lumetra
