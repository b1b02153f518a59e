#include "project/history_entries.h"

#include "files/document_json.h"
#include "history/tile_codec.h"
#include "history/tile_hash.h"
#include "history/tiled_image.h"
#include "render/parallel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace lumetra {

namespace {

constexpr int kTileBytes = TiledImage::kTile * TiledImage::kTile * 4;

void cut(const Image &image, const QRect &r, unsigned char *out)
{
    const int rowBytes = r.width() * 4;
    for (int line = 0; line < r.height(); ++line)
        std::memcpy(out + line * rowBytes, image.constBits() + (r.y() + line) * image.bytesPerLine() + r.x() * 4,
                    size_t(rowBytes));
}

bool sameAsIn(const Image &image, const QRect &r, const unsigned char *tile)
{
    const int rowBytes = r.width() * 4;
    for (int line = 0; line < r.height(); ++line)
        if (std::memcmp(tile + line * rowBytes, image.constBits() + (r.y() + line) * image.bytesPerLine() + r.x() * 4,
                        size_t(rowBytes)) != 0)
            return false;
    return true;
}

// What a record adds to the deflated steps entry, near enough to hold the budget.
qint64 deflatedSize(const QByteArray &json) { return qCompress(json, 1).size(); }

// PNG's straight alpha gives back opaque and fully transparent pixels exactly, and only those.
bool pngKeepsExactly(const unsigned char *bytes, int size)
{
    for (int i = 0; i < size; i += 4)
        if (bytes[i + 3] != 255 && (bytes[i] | bytes[i + 1] | bytes[i + 2] | bytes[i + 3]) != 0)
            return false;
    return true;
}

// Tiles compressed at once on every core before they are placed (about 4 MB of tiles).
constexpr size_t kCompressBatch = 256;

constexpr std::uint64_t kDifferenceSalt = 0x9E3779B97F4A7C15ull;

// A tile a picture needs that may be new to the file.
struct PendingTile {
    int t; // its place
    QByteArray raw;
    bool difference;
    std::optional<TileId> id; // the store's tile it is, when it is one (and not a difference)
    bool remember;            // the answer holds for that store tile at that place
    std::uint64_t hash = 0;
    QByteArray packed; // null when compressing does not pay
};

// Everything the file holds so far, with what a step added since mark() so that a step over the
// budget can be taken back whole.
class HistoryWriter {
public:
    HistoryWriter(const std::vector<LayerPicture> &layers, qint64 maxBytes) : m_layers(layers), m_maxBytes(maxBytes) {}
    // Past the budget: the step being written is dropped anyway, the rest of it is not worth encoding.
    bool over() const { return m_bytes > m_maxBytes; }

    void mark()
    {
        m_markLastOfLayer = m_lastOfLayer;
        m_markTiles = m_raw.size();
        m_markPictures = size_t(m_pictures.size());
        m_markBytes = m_bytes;
    }
    void takeBack()
    {
        std::erase_if(m_byHash, [&](const auto &entry) { return size_t(entry.second) >= m_markTiles; });
        std::erase_if(m_byStoreTile, [&](const auto &entry) { return size_t(entry.second) >= m_markTiles; });
        std::erase_if(m_known, [&](const auto &entry) { return entry.second >= 0 && size_t(entry.second) >= m_markTiles; });
        std::erase_if(m_pictureIndex, [&](const auto &entry) { return size_t(entry.second) >= m_markPictures; });
        m_contents.resize(m_markPictures);
        m_lastOfLayer = m_markLastOfLayer;
        m_raw.resize(m_markTiles);
        m_stored.resize(m_markTiles);
        m_difference.resize(m_markTiles);
        while (size_t(m_pictures.size()) > m_markPictures)
            m_pictures.removeLast();
        m_bytes = m_markBytes;
    }
    qint64 bytes() const { return m_bytes; }

    // The step's record; its pictures and tiles join the file's.
    QJsonObject step(const KeptStep &step)
    {
        QHash<const ImageLayer *, QString> names;
        for (size_t i = 0; i < step.doc.layers.size(); ++i)
            if (const ImageLayer *layer = step.doc.layers[i]->asImage(); layer && i < step.images.size() && step.images[i])
                names.insert(layer, QString::number(picture(*step.images[i], int(i), layer->id)));
        QJsonArray ids;
        for (const LayerPtr &layer : step.doc.layers)
            ids.append(layer->id);
        QJsonObject record{{QStringLiteral("document"), documentToJson(step.doc, [&](const ImageLayer &layer) {
                                return names.value(&layer);
                            })},
                           {QStringLiteral("ids"), ids},
                           {QStringLiteral("selected"), step.doc.selectedId ? QJsonValue(*step.doc.selectedId) : QJsonValue()}};
        if (step.name)
            record.insert(QStringLiteral("name"), QJsonObject{{QStringLiteral("fr"), step.name->french},
                                                              {QStringLiteral("en"), step.name->english}});
        m_bytes += deflatedSize(QJsonDocument(record).toJson(QJsonDocument::Compact));
        return record;
    }

    QJsonArray pictures() const { return m_pictures; }

    QByteArray tiles() const
    {
        QByteArray out(kHistoryTilesMagic, 8);
        auto number = [&](quint32 value) {
            const quint32 le = qToLittleEndian(value);
            out.append(reinterpret_cast<const char *>(&le), 4);
        };
        number(quint32(m_raw.size()));
        for (size_t i = 0; i < m_raw.size(); ++i) {
            number(quint32(m_raw[i].size()) | (m_difference[i] ? kHistoryTileAgainstBase : 0));
            number(quint32(m_stored[i].size()));
        }
        for (const QByteArray &stored : m_stored)
            out.append(stored);
        return out;
    }

private:
    // The layer picture a step's picture at that position is most likely an older version of.
    int baseFor(QSize size, int position) const
    {
        if (size_t(position) < m_layers.size() && !m_layers[size_t(position)].path.isEmpty() &&
            m_layers[size_t(position)].image.size() == size)
            return position;
        for (size_t i = 0; i < m_layers.size(); ++i)
            if (!m_layers[i].path.isEmpty() && m_layers[i].image.size() == size)
                return int(i);
        return -1;
    }

    static QSize sizeOf(const HeldImage::Contents &contents)
    {
        return contents.tiles ? contents.tiles->size() : contents.flat.size();
    }

    static void tileOf(const HeldImage::Contents &contents, int t, const QRect &r, unsigned char *out)
    {
        if (contents.tiles)
            contents.tiles->store()->read(contents.tiles->tile(t), out);
        else
            cut(contents.flat, r, out);
    }

    int picture(const HeldImage &held, int position, int layerId)
    {
        if (auto found = m_pictureIndex.find(&held); found != m_pictureIndex.end()) {
            m_lastOfLayer[layerId] = found->second;
            return found->second;
        }
        const HeldImage::Contents contents = held.contents();
        const QSize size = sizeOf(contents);
        // The newer version of the same layer, already written, is the nearest base: a version
        // then costs what one change painted over. Else the layer's own picture in the file.
        int newer = -1;
        if (auto last = m_lastOfLayer.find(layerId); last != m_lastOfLayer.end() && sizeOf(m_contents[size_t(last->second)]) == size)
            newer = last->second;
        const int base = newer < 0 ? baseFor(size, position) : -1;
        const int count = TiledImage::tilesFor(size);
        std::vector<int> refs(size_t(count), -1);
        // First what each place needs, then the new tiles hashed and compressed on every core,
        // then each joins the file in order (or is found there) until the budget is spent.
        std::vector<PendingTile> pending;
        unsigned char buffer[kTileBytes];
        for (int t = 0; t < count; ++t) {
            const QRect r = TiledImage::tilePlace(size, t);
            const int bytes = r.width() * r.height() * 4;
            if (newer >= 0) {
                const HeldImage::Contents &other = m_contents[size_t(newer)];
                if (contents.tiles && other.tiles && other.tiles->store() == contents.tiles->store() &&
                    other.tiles->tile(t) == contents.tiles->tile(t))
                    continue; // the same tile of the store: nothing to read
                unsigned char difference[kTileBytes];
                tileOf(contents, t, r, buffer);
                tileOf(other, t, r, difference);
                if (std::memcmp(buffer, difference, size_t(bytes)) == 0)
                    continue;
                for (int i = 0; i < bytes; ++i)
                    difference[i] ^= buffer[i];
                pending.push_back({t, QByteArray(reinterpret_cast<const char *>(difference), bytes), true, std::nullopt, false});
                continue;
            }
            std::optional<TileId> id;
            if (contents.tiles) {
                id = contents.tiles->tile(t);
                // A tile of the store at the same place against the same base: the same answer.
                const quint64 key = quint64(*id) << 32 | quint64(t);
                if (auto known = m_known.find(key); known != m_known.end() && m_knownBase[key] == base) {
                    refs[size_t(t)] = known->second;
                    continue;
                }
                contents.tiles->store()->read(*id, buffer);
            } else {
                cut(contents.flat, r, buffer);
            }
            bool asDifference = false;
            if (base >= 0) {
                if (sameAsIn(m_layers[size_t(base)].image, r, buffer) && pngKeepsExactly(buffer, bytes)) {
                    if (id) {
                        const quint64 key = quint64(*id) << 32 | quint64(t);
                        m_known[key] = -1;
                        m_knownBase[key] = base;
                    }
                    continue;
                }
                // What differs from the base, where PNG gives the base back exactly.
                unsigned char difference[kTileBytes];
                cut(m_layers[size_t(base)].image, r, difference);
                if (pngKeepsExactly(difference, bytes)) {
                    for (int i = 0; i < bytes; ++i)
                        buffer[i] ^= difference[i];
                    asDifference = true;
                }
            }
            if (!asDifference && id)
                if (auto found = m_byStoreTile.find(*id); found != m_byStoreTile.end()) {
                    refs[size_t(t)] = found->second;
                    continue;
                }
            pending.push_back({t, QByteArray(reinterpret_cast<const char *>(buffer), bytes), asDifference, id, bool(id)});
        }
        // A batch at a time, so that a step running past the budget stops being compressed
        // within a batch of where it crossed it.
        for (size_t batchStart = 0; batchStart < pending.size() && !over(); batchStart += kCompressBatch) {
            const size_t batchEnd = std::min(pending.size(), batchStart + kCompressBatch);
            parallelFor(int(batchEnd - batchStart), 16, [&](int first, int last) {
                for (int k = first; k < last; ++k) {
                    PendingTile &tile = pending[batchStart + size_t(k)];
                    const auto *bytes = reinterpret_cast<const unsigned char *>(tile.raw.constData());
                    tile.hash = tileHash(bytes, size_t(tile.raw.size())) ^ (tile.difference ? kDifferenceSalt : 0);
                    tile.packed = compressTile(bytes, int(tile.raw.size()));
                }
            });
            for (size_t k = batchStart; k < batchEnd && !over(); ++k)
                placePending(pending[k], refs, base);
        }
        QJsonArray refList;
        for (const int ref : refs)
            refList.append(ref);
        QJsonObject record{{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()},
                           {QStringLiteral("tiles"), refList}};
        if (newer >= 0)
            record.insert(QStringLiteral("base"), newer);
        else if (base >= 0)
            record.insert(QStringLiteral("base"), m_layers[size_t(base)].path);
        m_bytes += deflatedSize(QJsonDocument(record).toJson(QJsonDocument::Compact));
        m_pictures.append(record);
        m_contents.push_back(contents);
        const int index = int(m_pictures.size()) - 1;
        m_pictureIndex[&held] = index;
        m_lastOfLayer[layerId] = index;
        return index;
    }

    // The tile joins the file (or is found there) and its place refers to it.
    void placePending(PendingTile &tile, std::vector<int> &refs, int base)
    {
        const int ref = place(tile);
        refs[size_t(tile.t)] = ref;
        if (tile.id && !tile.difference)
            m_byStoreTile[*tile.id] = ref;
        if (tile.remember) {
            const quint64 key = quint64(*tile.id) << 32 | quint64(tile.t);
            m_known[key] = ref;
            m_knownBase[key] = base;
        }
    }

    // The file's tile equal to this one (a difference only to a difference: each decodes against
    // the base of the place using it), or the tile added.
    int place(PendingTile &tile)
    {
        const int size = int(tile.raw.size());
        auto [first, last] = m_byHash.equal_range(tile.hash);
        for (auto it = first; it != last; ++it) {
            const size_t i = size_t(it->second);
            if (m_difference[i] == tile.difference && m_raw[i].size() == size &&
                std::memcmp(m_raw[i].constData(), tile.raw.constData(), size_t(size)) == 0)
                return it->second;
        }
        QByteArray packed = tile.packed.isNull() ? tile.raw : std::move(tile.packed);
        m_bytes += packed.size() + 8;
        m_raw.push_back(std::move(tile.raw));
        m_stored.push_back(std::move(packed));
        m_difference.push_back(tile.difference);
        m_byHash.emplace(tile.hash, int(m_raw.size()) - 1);
        return int(m_raw.size()) - 1;
    }

    const std::vector<LayerPicture> &m_layers;
    std::vector<QByteArray> m_raw, m_stored;
    std::vector<bool> m_difference;
    std::unordered_multimap<std::uint64_t, int> m_byHash;
    std::unordered_map<TileId, int> m_byStoreTile;
    std::unordered_map<quint64, int> m_known; // (store tile, place) → reference
    std::unordered_map<quint64, int> m_knownBase;
    std::unordered_map<const HeldImage *, int> m_pictureIndex;
    std::vector<HeldImage::Contents> m_contents; // by picture
    std::unordered_map<int, int> m_lastOfLayer, m_markLastOfLayer; // layer identifier → its newest picture
    QJsonArray m_pictures;
    qint64 m_bytes = 0;
    const qint64 m_maxBytes;
    size_t m_markTiles = 0, m_markPictures = 0;
    qint64 m_markBytes = 0;
};

} // namespace

HistoryEntries writeHistoryEntries(const KeptHistory &history, const Document &current,
                                   const std::vector<LayerPicture> &layers, qint64 maxBytes)
{
    HistoryEntries entries;
    if (history.empty() || maxBytes <= 0)
        return entries;
    HistoryWriter writer(layers, maxBytes);
    std::vector<QJsonObject> undo, redo; // newest first
    const size_t undoCount = std::min(history.undo.size(), size_t(kMaxKeptSteps));
    const size_t redoCount = std::min(history.redo.size(), size_t(kMaxKeptSteps));
    bool undoFull = false, redoFull = false;
    // Newest first, the two directions in turn: what is dropped is what lies furthest away.
    auto keep = [&](const KeptStep &step, std::vector<QJsonObject> &kept, bool &full) {
        if (full)
            return;
        writer.mark();
        QJsonObject record = writer.step(step);
        if (writer.over()) {
            writer.takeBack();
            full = true;
            return;
        }
        kept.push_back(std::move(record));
    };
    for (size_t i = 0; i < std::max(undoCount, redoCount); ++i) {
        if (i < undoCount)
            keep(history.undo[history.undo.size() - 1 - i], undo, undoFull);
        if (i < redoCount)
            keep(history.redo[history.redo.size() - 1 - i], redo, redoFull);
    }
    if (undo.empty() && redo.empty())
        return entries;
    auto oldestFirst = [](std::vector<QJsonObject> &records) {
        QJsonArray array;
        for (auto it = records.rbegin(); it != records.rend(); ++it)
            array.append(*it);
        return array;
    };
    QJsonArray currentIds;
    for (const LayerPtr &layer : current.layers)
        currentIds.append(layer->id);
    const QJsonObject json{{QStringLiteral("format"), kHistoryFormat},
                           {QStringLiteral("tile"), TiledImage::kTile},
                           {QStringLiteral("current"), currentIds},
                           {QStringLiteral("pictures"), writer.pictures()},
                           {QStringLiteral("undo"), oldestFirst(undo)},
                           {QStringLiteral("redo"), oldestFirst(redo)}};
    entries.steps = QJsonDocument(json).toJson(QJsonDocument::Compact);
    entries.tiles = writer.tiles();
    entries.undoKept = int(undo.size());
    entries.redoKept = int(redo.size());
    return entries;
}

} // namespace lumetra
