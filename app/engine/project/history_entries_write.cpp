#include "project/history_entries.h"

#include "files/document_json.h"
#include "history/tile_codec.h"
#include "history/tile_hash.h"
#include "history/tiled_image.h"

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

// Everything the file holds so far, with what a step added since mark() so that a step over the
// budget can be taken back whole.
class HistoryWriter {
public:
    HistoryWriter(const std::vector<LayerPicture> &layers) : m_layers(layers) {}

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
            record.insert(QStringLiteral("name"), *step.name);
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
        QJsonArray refs;
        unsigned char buffer[kTileBytes];
        for (int t = 0, count = TiledImage::tilesFor(size); t < count; ++t) {
            const QRect r = TiledImage::tilePlace(size, t);
            const int bytes = r.width() * r.height() * 4;
            std::optional<TileId> id;
            if (newer >= 0) {
                const HeldImage::Contents &other = m_contents[size_t(newer)];
                if (contents.tiles && other.tiles && other.tiles->store() == contents.tiles->store() &&
                    other.tiles->tile(t) == contents.tiles->tile(t)) {
                    refs.append(-1); // the same tile of the store: nothing to read
                    continue;
                }
                unsigned char difference[kTileBytes];
                tileOf(contents, t, r, buffer);
                tileOf(other, t, r, difference);
                if (std::memcmp(buffer, difference, size_t(bytes)) == 0) {
                    refs.append(-1);
                    continue;
                }
                for (int i = 0; i < bytes; ++i)
                    difference[i] ^= buffer[i];
                refs.append(differenceTile(difference, bytes));
                continue;
            }
            if (contents.tiles) {
                id = contents.tiles->tile(t);
                // A tile of the store at the same place against the same base: the same answer.
                const quint64 key = quint64(*id) << 32 | quint64(t);
                if (auto known = m_known.find(key); known != m_known.end() && m_knownBase[key] == base) {
                    refs.append(known->second);
                    continue;
                }
                contents.tiles->store()->read(*id, buffer);
            } else {
                cut(contents.flat, r, buffer);
            }
            int ref = -1;
            if (base < 0) {
                ref = fileTile(buffer, bytes, id);
            } else if (!sameAsIn(m_layers[size_t(base)].image, r, buffer) || !pngKeepsExactly(buffer, bytes)) {
                // What differs from the base, where PNG gives the base back exactly.
                unsigned char difference[kTileBytes];
                cut(m_layers[size_t(base)].image, r, difference);
                if (pngKeepsExactly(difference, bytes)) {
                    for (int i = 0; i < bytes; ++i)
                        difference[i] ^= buffer[i];
                    ref = differenceTile(difference, bytes);
                } else {
                    ref = fileTile(buffer, bytes, id);
                }
            }
            if (id) {
                const quint64 key = quint64(*id) << 32 | quint64(t);
                m_known[key] = ref;
                m_knownBase[key] = base;
            }
            refs.append(ref);
        }
        QJsonObject record{{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()},
                           {QStringLiteral("tiles"), refs}};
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

    // A difference against a base: shared only with equal differences (each decodes against the
    // base of the place using it).
    int differenceTile(const unsigned char *bytes, int size)
    {
        const std::uint64_t hash = tileHash(bytes, size_t(size)) ^ 0x9E3779B97F4A7C15ull;
        auto [first, last] = m_byHash.equal_range(hash);
        for (auto it = first; it != last; ++it)
            if (m_difference[size_t(it->second)] && m_raw[size_t(it->second)].size() == size &&
                std::memcmp(m_raw[size_t(it->second)].constData(), bytes, size_t(size)) == 0)
                return it->second;
        return append(hash, bytes, size, true);
    }

    int append(std::uint64_t hash, const unsigned char *bytes, int size, bool difference)
    {
        QByteArray raw(reinterpret_cast<const char *>(bytes), size);
        QByteArray packed = compressTile(bytes, size);
        if (packed.isNull())
            packed = raw;
        m_bytes += packed.size() + 8;
        m_raw.push_back(std::move(raw));
        m_stored.push_back(std::move(packed));
        m_difference.push_back(difference);
        m_byHash.emplace(hash, int(m_raw.size()) - 1);
        return int(m_raw.size()) - 1;
    }

    int fileTile(const unsigned char *bytes, int size, std::optional<TileId> storeTile)
    {
        if (storeTile)
            if (auto found = m_byStoreTile.find(*storeTile); found != m_byStoreTile.end())
                return found->second;
        const std::uint64_t hash = tileHash(bytes, size_t(size));
        int index = -1;
        auto [first, last] = m_byHash.equal_range(hash);
        for (auto it = first; it != last && index < 0; ++it)
            if (!m_difference[size_t(it->second)] && m_raw[size_t(it->second)].size() == size &&
                std::memcmp(m_raw[size_t(it->second)].constData(), bytes, size_t(size)) == 0)
                index = it->second;
        if (index < 0)
            index = append(hash, bytes, size, false);
        if (storeTile)
            m_byStoreTile[*storeTile] = index;
        return index;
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
    HistoryWriter writer(layers);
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
        if (writer.bytes() > maxBytes) {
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
