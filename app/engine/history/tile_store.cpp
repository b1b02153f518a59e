#include "history/tile_store.h"

#include "history/tile_codec.h"
#include "history/tile_hash.h"

#include <QDir>
#include <QtDebug>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace lumetra {

namespace {

// Spill file space is handed out in whole pages so freed slots fit the tiles that come later.
constexpr qint64 kPage = 4096;
// Tiles moved per hold of the lock, so that readers on the UI thread wait only a moment.
constexpr size_t kSpillBatch = 256;

// Unique across every store of the run, so a remembered tile can never be mistaken for another.
quint64 nextSerial()
{
    static std::atomic<quint64> serial = 0;
    return ++serial;
}

int pagesFor(int bytes) { return int((bytes + kPage - 1) / kPage); }

// Scratch for a tile read from the spill file before it is decompressed.
QByteArray &readScratch(int size)
{
    thread_local QByteArray scratch;
    if (scratch.size() < size)
        scratch.resize(size);
    return scratch;
}

} // namespace

TileStore::TileStore(qint64 budget, SpillOpener opener)
    : m_opener(opener ? std::move(opener) : SpillOpener([] { return openSpillFile(QDir::tempPath()); }))
{
    setBudget(budget);
}

void TileStore::setBudget(qint64 budget)
{
    {
        std::unique_lock lock(m_mutex);
        m_budget = budget;
        if (budget <= 0 && !m_warnedUnbounded) {
            m_warnedUnbounded = true;
            qWarning("history: no memory budget, every step stays in memory");
        }
    }
}

qint64 TileStore::budget() const
{
    std::shared_lock lock(m_mutex);
    return m_budget;
}

TileStore::Tile *TileStore::findEqual(std::uint64_t hash, const unsigned char *bytes, int size, TileId *id)
{
    auto [first, last] = m_byHash.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        Tile &candidate = m_tiles[it->second];
        if (candidate.rawSize != size)
            continue;
        // Equal hashes are only a hint: the bytes decide. The last tile read is kept, since a
        // plain area compares against the same tile again and again.
        thread_local std::vector<unsigned char> held;
        thread_local quint64 heldSerial = 0;
        if (heldSerial != candidate.serial) {
            held.resize(size_t(size));
            heldSerial = 0;
            readLocked(candidate, held.data());
            heldSerial = candidate.serial;
        }
        if (std::memcmp(held.data(), bytes, size_t(size)) == 0) {
            *id = it->second;
            return &candidate;
        }
    }
    return nullptr;
}

TileId TileStore::add(const unsigned char *bytes, int size, quint64 stamp)
{
    return addWith(bytes, size, QByteArray(), stamp);
}

TileId TileStore::addCompressed(const unsigned char *bytes, int size, const QByteArray &packed, quint64 stamp)
{
    return addWith(bytes, size, packed, stamp);
}

TileId TileStore::addWith(const unsigned char *bytes, int size, QByteArray packed, quint64 stamp)
{
    const std::uint64_t hash = tileHash(bytes, size_t(size));
    TileId id = 0;
    auto share = [&](Tile &tile) {
        ++tile.refs;
        tile.stamp = std::max(tile.stamp, stamp);
        return id;
    };
    {
        std::unique_lock lock(m_mutex);
        if (Tile *tile = findEqual(hash, bytes, size, &id))
            return share(*tile);
    }
    // Compressed without the lock: readers on the UI thread need not wait for it.
    if (packed.isNull())
        packed = compressTile(bytes, size);
    const bool compressed = !packed.isNull();
    if (!compressed)
        packed = QByteArray(reinterpret_cast<const char *>(bytes), size);

    std::unique_lock lock(m_mutex);
    if (Tile *tile = findEqual(hash, bytes, size, &id)) // another thread may have added it meanwhile
        return share(*tile);
    if (m_freeIds.empty()) {
        id = TileId(m_tiles.size());
        m_tiles.emplace_back();
    } else {
        id = m_freeIds.back();
        m_freeIds.pop_back();
    }
    Tile &tile = m_tiles[id];
    tile.hash = hash;
    tile.storedSize = int(packed.size());
    tile.bytes = std::move(packed);
    tile.offset = -1;
    tile.rawSize = size;
    tile.compressed = compressed;
    tile.refs = 1;
    tile.stamp = stamp;
    tile.serial = nextSerial();
    m_byHash.emplace(hash, id);
    m_memory += tile.storedSize;
    m_raw += size;
    ++m_live;
    return id;
}

void TileStore::retain(TileId id, quint64 stamp)
{
    std::unique_lock lock(m_mutex);
    Tile &tile = m_tiles[id];
    ++tile.refs;
    tile.stamp = std::max(tile.stamp, stamp);
}

void TileStore::retain(const TileId *ids, size_t count)
{
    std::unique_lock lock(m_mutex);
    for (size_t i = 0; i < count; ++i)
        ++m_tiles[ids[i]].refs;
}

void TileStore::release(TileId id)
{
    std::unique_lock lock(m_mutex);
    Tile &tile = m_tiles[id];
    if (--tile.refs > 0)
        return;
    auto [first, last] = m_byHash.equal_range(tile.hash);
    for (auto it = first; it != last; ++it)
        if (it->second == id) {
            m_byHash.erase(it);
            break;
        }
    if (tile.offset >= 0) {
        const int pages = pagesFor(tile.storedSize);
        m_freeSlots[pages].push_back(tile.offset);
        m_diskUsed -= pages * kPage;
        --m_onDisk;
    } else {
        m_memory -= tile.storedSize;
    }
    m_raw -= tile.rawSize;
    --m_live;
    tile.bytes = QByteArray();
    tile.offset = -1;
    m_freeIds.push_back(id);
}

int TileStore::size(TileId id) const
{
    std::shared_lock lock(m_mutex);
    return m_tiles[id].rawSize;
}

void TileStore::read(TileId id, unsigned char *out) const
{
    std::shared_lock lock(m_mutex);
    readLocked(m_tiles[id], out);
}

void TileStore::readLocked(const Tile &tile, unsigned char *out) const
{
    const QByteArray *stored = &tile.bytes;
    if (tile.offset >= 0) {
        QByteArray &scratch = readScratch(tile.storedSize);
        if (!m_spill || !m_spill->read(tile.offset, scratch.data(), tile.storedSize))
            throw TileReadError();
        scratch.truncate(tile.storedSize);
        stored = &scratch;
    }
    if (!tile.compressed) {
        std::memcpy(out, stored->constData(), size_t(tile.rawSize));
        return;
    }
    if (!decompressTile(*stored, out, tile.rawSize))
        throw TileReadError();
}

void TileStore::stopSpilling(const char *why)
{
    m_spillStopped = true;
    qWarning("history: %s, the history stays in memory", why);
}

void TileStore::spillOverBudget(qint64 reserved)
{
    // Room is kept for what is reserved, but never all of it: the newest tiles stay in memory.
    auto budgetLocked = [&] { return std::max(m_budget - std::max<qint64>(reserved, 0), m_budget / 4); };
    bool open = false;
    {
        std::shared_lock lock(m_mutex);
        if (m_budget <= 0 || m_spillStopped || memoryLocked() <= budgetLocked())
            return;
        open = !m_spill;
    }
    // Made without the lock: readers on the UI thread need not wait for the file system.
    std::unique_ptr<SpillFile> made = open ? m_opener() : nullptr;
    std::vector<std::pair<quint64, TileId>> queue;
    qint64 budget = 0;
    {
        std::unique_lock lock(m_mutex);
        if (!m_spill && made)
            m_spill = std::move(made);
        if (!m_spill) {
            if (!m_spillStopped)
                stopSpilling("no spill file can be written in the temporary folder");
            return;
        }
        budget = budgetLocked();
        for (TileId id = 0; id < TileId(m_tiles.size()); ++id)
            if (m_tiles[id].refs > 0 && m_tiles[id].offset < 0)
                queue.emplace_back(m_tiles[id].stamp, id);
    }
    std::sort(queue.begin(), queue.end()); // oldest first
    size_t next = 0;
    while (spillSome(queue, next, kSpillBatch, budget)) {
    }
}

bool TileStore::spillSome(std::vector<std::pair<quint64, TileId>> &queue, size_t &next, size_t count,
                          qint64 budget)
{
    std::unique_lock lock(m_mutex);
    for (size_t moved = 0; moved < count; ++next) {
        if (m_spillStopped || memoryLocked() <= budget || next >= queue.size())
            return false;
        Tile &tile = m_tiles[queue[next].second];
        if (tile.refs == 0 || tile.offset >= 0) // freed or moved since the list was made
            continue;
        const int pages = pagesFor(tile.storedSize);
        std::vector<qint64> &free = m_freeSlots[pages];
        const bool reuse = !free.empty();
        const qint64 offset = reuse ? free.back() : m_fileEnd;
        if (!m_spill->write(offset, tile.bytes.constData(), tile.storedSize)) {
            stopSpilling("the spill file cannot be written (disk full?)");
            return false;
        }
        if (reuse)
            free.pop_back();
        else
            m_fileEnd += pages * kPage;
        m_memory -= tile.storedSize;
        m_diskUsed += pages * kPage;
        ++m_onDisk;
        tile.bytes = QByteArray();
        tile.offset = offset;
        ++moved;
    }
    return true;
}

TileStoreFigures TileStore::figures() const
{
    std::shared_lock lock(m_mutex);
    return {memoryLocked(), m_diskUsed, m_raw, m_live, m_onDisk};
}

} // namespace lumetra
