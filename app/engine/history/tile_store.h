#pragma once
// The history's tiles, keyed by their content: a tile equal byte for byte to one already held is
// shared, so two versions of a layer cost only the tiles that differ. Tiles are compressed when
// that pays. Beyond a memory budget the oldest tiles (lowest stamp) move to a spill file and are
// read back when needed; when no file can be written they stay in memory, nothing is lost.
// Thread-safe: a background worker adds tiles while the UI thread reads them.

#include "history/spill_file.h"

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace lumetra {

using TileId = std::uint32_t;

// A tile that can no longer be read back (its spill file failed): the step that needs it cannot
// be restored.
class TileReadError : public std::runtime_error {
public:
    TileReadError() : std::runtime_error("a tile of the history could not be read back") {}
};

struct TileStoreFigures {
    qint64 memoryBytes = 0; // tiles held in memory, with their bookkeeping
    qint64 diskBytes = 0;   // space used in the spill file
    qint64 rawBytes = 0;    // what the distinct tiles would take uncompressed
    int tiles = 0;
    int tilesOnDisk = 0;
};

class TileStore {
public:
    using SpillOpener = std::function<std::unique_ptr<SpillFile>()>;
    // Memory held per tile besides its bytes (record, index entry, allocation headers).
    static constexpr qint64 kTileOverhead = 128;

    // A budget of zero or less keeps every tile in memory (said once in the log). The opener makes
    // the spill file the first time one is needed; by default one in the system's temporary folder.
    explicit TileStore(qint64 budget, SpillOpener opener = {});
    ~TileStore() = default;
    TileStore(const TileStore &) = delete;
    TileStore &operator=(const TileStore &) = delete;

    // Takes effect at the next spillOverBudget.
    void setBudget(qint64 budget);
    qint64 budget() const;

    // Holds size bytes as a tile and returns its identifier, shared with an equal tile when there
    // is one. Higher stamps are kept in memory longer.
    TileId add(const unsigned char *bytes, int size, quint64 stamp);
    // The same, for a tile already compressed as compressTile does it (packed decompresses to
    // bytes): a tile read back from a file need not be compressed again.
    TileId addCompressed(const unsigned char *bytes, int size, const QByteArray &packed, quint64 stamp);
    // One more holder of a tile already held: a picture known equal to what is being held (no
    // hashing, no compare), or one read back that repeats it. stamp: the newest use it now has.
    void retain(TileId id, quint64 stamp = 0);
    // One more holder of each of count tiles, under one hold of the lock (a picture read back
    // shares most of its tiles with the one before it).
    void retain(const TileId *ids, size_t count);
    // Lets go of one holder of the tile; the last one frees it.
    void release(TileId id);
    int size(TileId id) const;
    // Copies the tile's bytes into out (size(id) bytes). Throws TileReadError.
    void read(TileId id, unsigned char *out) const;

    // Moves the oldest tiles to the spill file until memory is within the budget, less reserved
    // bytes held elsewhere (pictures waiting to be tiled).
    void spillOverBudget(qint64 reserved = 0);
    TileStoreFigures figures() const;

private:
    struct Tile {
        std::uint64_t hash = 0;
        QByteArray bytes;   // as stored, while in memory
        qint64 offset = -1; // in the spill file, once there
        int rawSize = 0;
        int storedSize = 0;
        bool compressed = false;
        int refs = 0; // 0: a free record
        quint64 stamp = 0;
        quint64 serial = 0; // unique to this record's content in the run, for the compare cache
    };

    // packed: the compressed bytes when the caller has them, else null.
    TileId addWith(const unsigned char *bytes, int size, QByteArray packed, quint64 stamp);
    // The live tile equal to bytes, or null. Called with the lock held.
    Tile *findEqual(std::uint64_t hash, const unsigned char *bytes, int size, TileId *id);
    void readLocked(const Tile &tile, unsigned char *out) const;
    // Moves up to count tiles of the list, oldest first; false when nothing more can move.
    bool spillSome(std::vector<std::pair<quint64, TileId>> &queue, size_t &next, size_t count, qint64 budget);
    qint64 memoryLocked() const { return m_memory + qint64(m_live) * kTileOverhead; }
    void stopSpilling(const char *why);

    mutable std::shared_mutex m_mutex;
    std::vector<Tile> m_tiles;
    std::vector<TileId> m_freeIds;
    std::unordered_multimap<std::uint64_t, TileId> m_byHash;
    qint64 m_memory = 0; // bytes of the tiles held in memory
    qint64 m_raw = 0;
    int m_live = 0;
    int m_onDisk = 0;
    qint64 m_budget = 0;

    SpillOpener m_opener;
    std::unique_ptr<SpillFile> m_spill;
    bool m_spillStopped = false;
    bool m_warnedUnbounded = false;
    qint64 m_fileEnd = 0;
    qint64 m_diskUsed = 0;
    std::unordered_map<int, std::vector<qint64>> m_freeSlots; // by size in pages
};

} // namespace lumetra
