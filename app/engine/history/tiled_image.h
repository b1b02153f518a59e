#pragma once
// A picture as the history keeps it when nothing else holds it: square tiles in a TileStore, row
// by row from the top-left (the last row and column may be narrower). Rebuilding gives the same
// bytes as the picture that was cut.

#include "history/tile_store.h"
#include "models/image.h"

#include <QRect>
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
    // Takes over one holding of each tile, row by row, as tilesFor(size) of them.
    TiledImage(QSize size, std::shared_ptr<TileStore> store, std::vector<TileId> tiles);
    ~TiledImage();
    TiledImage(const TiledImage &) = delete;
    TiledImage &operator=(const TiledImage &) = delete;

    QSize size() const { return m_size; }
    int tileCount() const { return int(m_tiles.size()); }
    TileId tile(int index) const { return m_tiles[size_t(index)]; }
    const std::shared_ptr<TileStore> &store() const { return m_store; }
    // How many tiles a picture of that size is cut into, and where each lies in it.
    static int tilesFor(QSize size);
    static QRect tilePlace(QSize size, int index);
    // A new flat image with the same bytes. Throws TileReadError, std::bad_alloc.
    Image toImage() const;

private:
    QSize m_size;
    std::shared_ptr<TileStore> m_store;
    std::vector<TileId> m_tiles;
};

} // namespace lumetra
