/*
 * Rebuilds undo and redo steps from the two history entries, checking sizes, counts and indexes
 * before relying on them. readHistoryEntries parses the JSON, indexes the tiles in FileTiles, lets
 * PictureReader turn each picture record into a HeldImage, and finally builds steps that name
 * those pictures by index. Pictures are read in list order because a base may be an earlier one.
 * Tiles in the shared store are counted by holdings: the two helpers keep some of their own while
 * reading and release them when destroyed. keptStepSizes walks the same entries separately, only
 * to add up bytes.
 */
#include "project/history_entries.h"

#include "files/document_json.h"
#include "history/tile_codec.h"
#include "history/tiled_image.h"
#include "project/project_limits.h"
#include "project/zip_reader.h"
#include "render/parallel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSet>
#include <QtEndian>
#include <atomic>
#include <exception>
#include <mutex>
#include <cstring>
#include <unordered_map>

namespace lumetra {

namespace {

// With 64-pixel tiles this is 64 × 64 × 4 = 16,384 bytes, the largest raw tile and the size of the
// stack buffers below.
constexpr int kTileBytes = TiledImage::kTile * TiledImage::kTile * 4;
constexpr int kMaxStepNameLength = 1000;

[[noreturn]] void fail(const QString &problem) { throw HistoryFormatError(problem.toStdString()); }

// A fraction such as 1.5 is refused because toInteger cannot represent it, so the two readings
// differ. The result is cast to int, so callers must pass bounds that fit one.
int wholeNumber(const QJsonValue &value, const QString &what, qint64 low, qint64 high)
{
    if (!value.isDouble() || value.toDouble() != double(value.toInteger()) || value.toInteger() < low ||
        value.toInteger() > high)
        fail(QStringLiteral("%1 is not a whole number from %2 to %3").arg(what).arg(low).arg(high));
    return int(value.toInteger());
}

// The tiles of tiles.bin, each put in the store the first time a picture uses it.
class FileTiles {
public:
    // Checks the whole size table before any tile is used. The header takes 12 bytes and each
    // table row 8, so with 3 tiles the stored bytes start at 12 + 24 = 36.
    FileTiles(QByteArray bytes, std::shared_ptr<TileStore> store) : m_bytes(std::move(bytes)), m_store(std::move(store))
    {
        if (m_bytes.size() < 12 || std::memcmp(m_bytes.constData(), kHistoryTilesMagic, 8) != 0)
            fail(QStringLiteral("the tiles entry is not one of ours"));
        const quint32 count = number(8);
        // Has to come before the resize, or a false count could ask for a huge allocation.
        if (qint64(count) > (m_bytes.size() - 12) / 8)
            fail(QStringLiteral("the tiles entry declares %1 tiles, more than it can hold").arg(count));
        qint64 offset = 12 + qint64(count) * 8, raw = 0;
        m_tiles.resize(count);
        for (quint32 i = 0; i < count; ++i) {
            const quint32 declared = number(12 + qint64(i) * 8), storedSize = number(16 + qint64(i) * 8);
            // The top bit is a flag and the rest is the size: 0x80004000 is a difference of 16,384
            // raw bytes.
            const bool difference = declared & kHistoryTileAgainstBase;
            const quint32 rawSize = declared & ~kHistoryTileAgainstBase;
            // Raw sizes are whole 4-byte pixels. Stored equal to raw means uncompressed, so stored
            // may never be larger.
            if (rawSize == 0 || rawSize > quint32(kTileBytes) || rawSize % 4 != 0 || storedSize == 0 || storedSize > rawSize)
                fail(QStringLiteral("tile %1 declares impossible sizes").arg(i));
            if (offset + storedSize > m_bytes.size())
                fail(QStringLiteral("the tiles entry is cut short"));
            m_tiles[i] = {offset, int(rawSize), int(storedSize), difference, std::nullopt};
            offset += storedSize;
            raw += rawSize;
        }
        // The tiles must fill the entry exactly; the loop above has already refused one that is
        // too short.
        if (offset != m_bytes.size())
            fail(QStringLiteral("the tiles entry holds bytes no tile declares"));
        if (raw > kMaxProjectInflatedBytes)
            fail(QStringLiteral("the tiles hold more than %1 bytes").arg(kMaxProjectInflatedBytes));
    }
    // Gives back the one holding per used tile that take keeps. Tiles no picture asked for never
    // got an id.
    ~FileTiles()
    {
        for (const Tile &tile : m_tiles)
            if (tile.id)
                m_store->release(*tile.id); // the pictures hold their own
    }
    // A copy would release the same holdings a second time.
    FileTiles(const FileTiles &) = delete;
    FileTiles &operator=(const FileTiles &) = delete;

    qint64 count() const { return qint64(m_tiles.size()); }

    // The index is not checked here; it has to come from tileReference, which limits it to the
    // tiles there are.
    bool isDifference(int index) const { return m_tiles[size_t(index)].difference; }

    // One more holding of tile index for a place of rawSize bytes.
    TileId take(int index, int rawSize)
    {
        Tile &tile = m_tiles[size_t(index)];
        // The first use unpacks the tile and adds it to the store; later uses find the id and only
        // add a holding. After the first call there are two: one for this object and one for the
        // caller.
        if (!tile.id) {
            unsigned char buffer[kTileBytes];
            unpack(index, rawSize, buffer);
            // Decompressed once to be hashed and compared; the store keeps the file's own
            // compressed bytes, which it reads back with the same codec.
            tile.id = tile.storedSize == tile.rawSize
                          ? m_store->add(buffer, tile.rawSize, 0)
                          : m_store->addCompressed(buffer, tile.rawSize,
                                                   QByteArray(m_bytes.constData() + tile.offset, tile.storedSize), 0);
            // this holding is ours, released at the end
        }
        m_store->retain(*tile.id);
        return *tile.id;
    }

    // A difference tile applied to the base's bytes at its place: a holding of the result.
    TileId takeAgainst(int index, const unsigned char *base, int rawSize)
    {
        // XOR restores the older bytes: a base byte 0x10 with a stored 0x03 gives 0x13, and a
        // stored 0 leaves the base byte as it is. The result depends on the base, so it is not
        // remembered in the tile, and the holding goes straight to the caller.
        unsigned char buffer[kTileBytes];
        unpack(index, rawSize, buffer);
        for (int i = 0; i < rawSize; ++i)
            buffer[i] ^= base[i];
        return m_store->add(buffer, rawSize, 0);
    }

private:
    struct Tile {
        qint64 offset;
        int rawSize;
        int storedSize;
        bool difference;
        // Empty until take first stores the tile; difference tiles leave it empty.
        std::optional<TileId> id;
    };
    void unpack(int index, int rawSize, unsigned char *out) const
    {
        const Tile &tile = m_tiles[size_t(index)];
        // The callers' buffers are filled by this size, so a mismatch has to stop here, before
        // anything is written.
        if (tile.rawSize != rawSize)
            fail(QStringLiteral("tile %1 has %2 bytes where %3 are needed").arg(index).arg(tile.rawSize).arg(rawSize));
        // fromRawData below does not copy, which is fine as m_bytes stays unchanged throughout the
        // call.
        const char *stored = m_bytes.constData() + tile.offset;
        if (tile.storedSize == tile.rawSize)
            std::memcpy(out, stored, size_t(tile.rawSize));
        else if (!decompressTile(QByteArray::fromRawData(stored, tile.storedSize), out, tile.rawSize))
            fail(QStringLiteral("tile %1 is damaged").arg(index));
    }
    quint32 number(qint64 at) const { return qFromLittleEndian<quint32>(m_bytes.constData() + at); }

    QByteArray m_bytes;
    std::shared_ptr<TileStore> m_store;
    std::vector<Tile> m_tiles;
};

// Copies the rectangle row by row without the image's line padding. In a picture 100 pixels wide
// the second tile is 36 wide, so its rows are packed at 144 bytes each.
void cutTile(const Image &image, const QRect &r, unsigned char *out)
{
    const int rowBytes = r.width() * 4;
    for (int line = 0; line < r.height(); ++line)
        std::memcpy(out + line * rowBytes, image.constBits() + (r.y() + line) * image.bytesPerLine() + r.x() * 4,
                    size_t(rowBytes));
}

class PictureReader {
public:
    // One reader serves all pictures of a file, so that layer tiles cut for one picture are reused
    // by the next. tiles and layers are held by reference and must outlive it.
    PictureReader(FileTiles &tiles, const QHash<QString, Image> &layers, std::shared_ptr<TileStore> store)
        : m_tiles(tiles), m_layers(layers), m_store(std::move(store))
    {
    }
    ~PictureReader()
    {
        for (const auto &[key, id] : m_baseTiles)
            m_store->release(id);
    }

    // earlier: the pictures read before this one, which it may take as its base.
    std::shared_ptr<HeldImage> read(const QJsonValue &value, int index, const std::vector<std::shared_ptr<HeldImage>> &earlier)
    {
        const QString where = QStringLiteral("picture %1").arg(index);
        const QJsonObject json = value.toObject();
        const QSize size(wholeNumber(json.value(QLatin1String("width")), where + QStringLiteral(": the width"), 1, kMaxImageSide),
                         wholeNumber(json.value(QLatin1String("height")), where + QStringLiteral(": the height"), 1, kMaxImageSide));
        const QJsonArray refs = json.value(QLatin1String("tiles")).toArray();
        // Example: 100 × 70 pixels need 2 × 2 = 4 tiles. The loop below then relies on one
        // reference per place.
        if (refs.size() != TiledImage::tilesFor(size))
            fail(QStringLiteral("%1: %2 tiles where a %3 × %4 picture has %5")
                     .arg(where).arg(refs.size()).arg(size.width()).arg(size.height()).arg(TiledImage::tilesFor(size)));
        const QJsonValue baseValue = json.value(QLatin1String("base"));
        const Image *base = nullptr;
        QString basePath;
        std::shared_ptr<const TiledImage> newer;
        // A number names an earlier picture and a string names a layer of the file. The upper
        // bound index - 1 rules out the picture itself and later ones; for picture 0 the range is
        // empty, so any number fails.
        if (baseValue.isDouble()) {
            const int picture = wholeNumber(baseValue, where + QStringLiteral(": its base"), 0, index - 1);
            newer = earlier[size_t(picture)]->contents().tiles;
            // Equal sizes mean the same tile grid, so place t covers the same rectangle in both
            // pictures.
            if (newer->size() != size)
                fail(QStringLiteral("%1: its base, picture %2, is not of its size").arg(where).arg(picture));
        } else if (!baseValue.isUndefined()) {
            basePath = baseValue.toString();
            const auto found = m_layers.constFind(basePath);
            if (found == m_layers.constEnd() || found->size() != size)
                fail(QStringLiteral("%1: its base \"%2\" is not a layer picture of its size").arg(where, basePath));
            base = &*found;
        }
        if (base)
            prepareBaseTiles(*base, basePath, size, refs);
        std::vector<TileId> ids;
        ids.reserve(size_t(refs.size()));
        // The newer picture's tiles this one shares, held all at once when the picture is read:
        // until then ids holds them without a holding of their own.
        std::vector<TileId> shared;
        // Runs parallel to ids. Both are reserved in full beforehand, so no push_back can fail
        // between taking a tile and noting that it is held.
        std::vector<bool> held; // by place: ids holds a holding of its own
        held.reserve(size_t(refs.size()));
        std::vector<Difference> differences;
        // Until dismissed, any exception gives back the holdings gathered so far. Places whose
        // flag is false own nothing and are skipped.
        auto releaseOnFailure = qScopeGuard([&] {
            for (size_t k = 0; k < ids.size(); ++k)
                if (held[k])
                    m_store->release(ids[k]);
        });
        for (int t = 0; t < refs.size(); ++t) {
            const QRect r = TiledImage::tilePlace(size, t);
            // Three cases follow: a whole tile from tiles.bin needs no base, -1 takes the base's
            // tile unchanged, and a difference tile is XORed with the base's tile.
            const int ref = tileReference(refs[t], where);
            if (ref >= 0 && !m_tiles.isDifference(ref)) {
                ids.push_back(m_tiles.take(ref, r.width() * r.height() * 4));
                held.push_back(true);
                continue;
            }
            if (newer) {
                const TileId same = newer->tile(t);
                if (ref < 0) {
                    shared.push_back(same);
                    ids.push_back(same);
                    held.push_back(false);
                } else {
                    // Remembers the place before pushing a dummy id 0 there; applyDifferences
                    // later writes the real id and sets its flag.
                    differences.push_back({ids.size(), ref, same, r});
                    ids.push_back(0);
                    held.push_back(false);
                }
                continue;
            }
            // Reached only without a newer picture, by -1 or a difference tile. Both need a base,
            // so here it must be a layer.
            if (!base)
                fail(QStringLiteral("%1: a tile refers to a base it does not have").arg(where));
            if (ref < 0) {
                ids.push_back(baseTile(*base, basePath, r, t));
                held.push_back(true);
                continue;
            }
            differences.push_back({ids.size(), ref, std::nullopt, r});
            ids.push_back(0);
            held.push_back(false);
        }
        applyDifferences(differences, base, ids, held);
        // Done after the steps that can reject the picture, because the guard does not know about
        // these holdings. From here on each place in ids has a holding, and dismissing the guard
        // hands them all to the new TiledImage.
        m_store->retain(shared.data(), shared.size());
        releaseOnFailure.dismiss();
        return std::make_shared<HeldImage>(std::make_shared<const TiledImage>(size, m_store, std::move(ids)));
    }

private:
    // A tile of tiles.bin to apply to its base at a place: the newer picture's tile there, or
    // else the layer's.
    struct Difference {
        // Index into ids and held of the picture being read.
        size_t place;
        int ref;
        // Empty means the base bytes are cut from the layer's image at r.
        std::optional<TileId> newer;
        QRect r;
    };

    // Decompressing, applying and storing each difference on every core: a step of a stroke
    // changes a few dozen tiles, each costing a compression.
    void applyDifferences(const std::vector<Difference> &differences, const Image *base, std::vector<TileId> &ids,
                          std::vector<bool> &held)
    {
        // Each worker writes only its own slots here. held is filled afterwards on the calling
        // thread because vector<bool> packs flags into shared words, so neighbouring writes from
        // several threads would race.
        std::vector<std::optional<TileId>> made(differences.size());
        std::atomic<bool> failed = false;
        std::mutex problemMutex;
        std::exception_ptr problem; // the first failure, thrown once the tiles made are placed
        // The workers use m_store at the same time, so it must allow concurrent read and add.
        // takeAgainst only reads the tile table; take must not be called here, since it writes the
        // tile's id.
        parallelFor(int(differences.size()), 4, [&](int begin, int end) {
            unsigned char bytes[kTileBytes];
            for (int k = begin; k < end && !failed; ++k) {
                const Difference &d = differences[size_t(k)];
                try {
                    if (d.newer)
                        m_store->read(*d.newer, bytes);
                    else
                        cutTile(*base, d.r, bytes);
                    made[size_t(k)] = m_tiles.takeAgainst(d.ref, bytes, d.r.width() * d.r.height() * 4);
                } catch (...) {
                    // Several workers may fail together; the lock lets just the first exception
                    // through, and the flag makes the others stop before their next tile.
                    std::lock_guard lock(problemMutex);
                    if (!problem)
                        problem = std::current_exception();
                    failed = true;
                }
            }
        });
        // Runs after a failure too: the tiles already made must be entered in ids and held so that
        // the guard in read releases them.
        for (size_t k = 0; k < differences.size(); ++k)
            if (made[k]) {
                ids[differences[k].place] = *made[k];
                held[differences[k].place] = true;
            }
        if (problem)
            std::rethrow_exception(problem);
    }

    // Checked without building a message for each of the many tiles that are fine.
    int tileReference(const QJsonValue &value, const QString &where) const
    {
        // Anything that is not a number reads as -2, fails the quick test and goes on to
        // wholeNumber, which throws with the full message.
        const double number = value.toDouble(-2);
        if (value.isDouble() && number >= -1 && number < double(m_tiles.count()) && number == double(int(number)))
            return int(number);
        return wholeNumber(value, where + QStringLiteral(": a tile"), -1, m_tiles.count() - 1);
    }

    // Place 3 of a layer is kept under its path followed by ":3".
    static QString baseKey(const QString &path, int t) { return path + QLatin1Char(':') + QString::number(t); }

    // The layer's tiles a picture takes, cut and stored on every core at once: the first picture
    // of a layer takes most of them.
    void prepareBaseTiles(const Image &base, const QString &path, QSize size, const QJsonArray &refs)
    {
        std::vector<int> wanted;
        // Collects only places written as -1 that are not cached yet. Malformed references are
        // passed over here and reported by tileReference in the main loop. Difference tiles are
        // left out, as applyDifferences cuts their base bytes without storing them.
        for (int t = 0; t < refs.size(); ++t)
            if (refs[t].isDouble() && refs[t].toDouble() == -1 && !m_baseTiles.contains(baseKey(path, t)))
                wanted.push_back(t);
        std::vector<std::optional<TileId>> made(wanted.size());
        std::atomic<bool> failed = false;
        parallelFor(int(wanted.size()), 64, [&](int begin, int end) {
            unsigned char buffer[kTileBytes];
            for (int k = begin; k < end && !failed; ++k) {
                const QRect r = TiledImage::tilePlace(size, wanted[size_t(k)]);
                cutTile(base, r, buffer);
                try {
                    made[size_t(k)] = m_store->add(buffer, r.width() * r.height() * 4, 0);
                } catch (const std::exception &) {
                    failed = true;
                }
            }
        });
        // Tiles that were made go into the map before the failure is raised, so the destructor
        // releases them.
        for (size_t k = 0; k < wanted.size(); ++k)
            if (made[k])
                m_baseTiles.emplace(baseKey(path, wanted[k]), *made[k]); // released with the others
        if (failed)
            throw std::bad_alloc();
    }

    TileId baseTile(const Image &base, const QString &path, const QRect &r, int t)
    {
        // Usually finds the tile prepareBaseTiles stored, and cuts it here otherwise. The map
        // keeps its own holding and the retain below adds one for the caller.
        const QString key = baseKey(path, t);
        auto found = m_baseTiles.find(key);
        if (found == m_baseTiles.end()) {
            unsigned char buffer[kTileBytes];
            cutTile(base, r, buffer);
            found = m_baseTiles.emplace(key, m_store->add(buffer, r.width() * r.height() * 4, 0)).first;
        }
        m_store->retain(found->second);
        return found->second;
    }

    FileTiles &m_tiles;
    const QHash<QString, Image> &m_layers;
    std::shared_ptr<TileStore> m_store;
    std::unordered_map<QString, TileId> m_baseTiles; // one holding each, released at the end
};

// Reads one identifier per layer, in layer order. Each must be unique and between 1 and INT_MAX /
// 2, since readStep looks up the selected layer by identifier.
std::vector<int> identifiers(const QJsonValue &value, const QString &what, int count)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != count)
        fail(QStringLiteral("%1: %2 layer identifiers for %3 layers").arg(what).arg(array.size()).arg(count));
    std::vector<int> ids;
    QSet<int> seen;
    for (const QJsonValue &id : array) {
        ids.push_back(wholeNumber(id, what + QStringLiteral(": a layer identifier"), 1, INT_MAX / 2));
        if (seen.contains(ids.back()))
            fail(QStringLiteral("%1: the layer identifier %2 is used twice").arg(what).arg(ids.back()));
        seen.insert(ids.back());
    }
    return ids;
}

KeptStep readStep(const QJsonValue &value, const QString &where, const std::vector<std::shared_ptr<HeldImage>> &pictures)
{
    const QJsonObject json = value.toObject();
    const QJsonObject description = json.value(QLatin1String("document")).toObject();
    // documentFromJson wants an image for every name, so each image layer first gets this 1 × 1
    // one. The loop below empties it again and puts the real picture in step.images.
    const Image stand(Image::newPixels(1, 1));
    Document doc;
    try {
        doc = documentFromJson(description, [&](const QString &) { return stand; });
    } catch (const DocumentFormatError &error) {
        // Turns a fault in the description into the error type this reader reports, with the
        // step's name in front.
        fail(QStringLiteral("%1: %2").arg(where, QString::fromUtf8(error.what())));
    }
    if (doc.layers.size() >= size_t(kMaxProjectLayers))
        fail(QStringLiteral("%1: more than %2 layers").arg(where).arg(kMaxProjectLayers - 1));
    const std::vector<int> ids = identifiers(json.value(QLatin1String("ids")), where, int(doc.layers.size()));
    KeptStep step{std::move(doc), {}, std::nullopt};
    // One slot per layer, matched by position; layers that are not images keep a null pointer.
    step.images.resize(step.doc.layers.size());
    const QJsonArray layers = description.value(QLatin1String("layers")).toArray();
    qint64 pixels = 0;
    for (size_t i = 0; i < step.doc.layers.size(); ++i) {
        step.doc.layers[i]->id = ids[i];
        ImageLayer *layer = step.doc.layers[i]->asImage();
        if (!layer)
            continue;
        // In the history's JSON the image name is a decimal index into the pictures list, such as
        // "3". The lookup by i relies on the JSON layers and doc.layers having the same order.
        const QString name = layers.at(qsizetype(i)).toObject().value(QLatin1String("image")).toString();
        bool ok = false;
        const int picture = name.toInt(&ok);
        if (!ok || picture < 0 || size_t(picture) >= pictures.size())
            fail(QStringLiteral("%1: layer %2 names no picture of the history").arg(where).arg(i + 1));
        step.images[i] = pictures[size_t(picture)];
        layer->image = Image();
        const QSize size = step.images[i]->contents().tiles->size();
        // Widened to 64 bits before multiplying. A picture used by two layers counts twice, as the
        // limit is on the pixels of the step's layers.
        pixels += qint64(size.width()) * size.height();
    }
    if (pixels > kMaxProjectPixels)
        fail(QStringLiteral("%1: %2").arg(where, projectPixelsProblem()));
    // null and a missing key both leave the selection as documentFromJson set it.
    if (const QJsonValue selected = json.value(QLatin1String("selected")); !selected.isNull() && !selected.isUndefined()) {
        const int id = wholeNumber(selected, where + QStringLiteral(": the selected layer"), 1, INT_MAX / 2);
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            fail(QStringLiteral("%1: the selected layer is not one of its layers").arg(where));
        step.doc.selectedId = id;
    }
    // A step without a name is accepted and keeps an empty optional. If the key is there, both
    // languages are required.
    if (const QJsonValue name = json.value(QLatin1String("name")); !name.isUndefined()) {
        // In both languages, as the history list shows it.
        const QJsonValue french = name.toObject().value(QLatin1String("fr"));
        const QJsonValue english = name.toObject().value(QLatin1String("en"));
        const auto isName = [](const QJsonValue &v) { return v.isString() && v.toString().size() <= kMaxStepNameLength; };
        if (!name.isObject() || !isName(french) || !isName(english))
            fail(QStringLiteral("%1: its name is not a French and an English text of at most %2 characters each")
                     .arg(where)
                     .arg(kMaxStepNameLength));
        step.name = StepName{french.toString(), english.toString()};
    }
    return step;
}

std::vector<KeptStep> readSteps(const QJsonValue &value, const QString &direction,
                                const std::vector<std::shared_ptr<HeldImage>> &pictures)
{
    // A missing list is an error, whereas an empty one gives no steps. The file's order is kept,
    // and steps are numbered from 1 in messages.
    if (!value.isArray())
        fail(QStringLiteral("there is no list of %1 steps").arg(direction));
    const QJsonArray array = value.toArray();
    if (array.size() > kMaxKeptSteps)
        fail(QStringLiteral("%1 %2 steps declared (at most %3)").arg(array.size()).arg(direction).arg(kMaxKeptSteps));
    std::vector<KeptStep> steps;
    for (qsizetype i = 0; i < array.size(); ++i)
        steps.push_back(readStep(array[i], QStringLiteral("%1 step %2").arg(direction).arg(i + 1), pictures));
    return steps;
}

QByteArray readEntry(const ZipReader &zip, const QString &name, qint64 maxBytes)
{
    if (!zip.contains(name))
        fail(QStringLiteral("the entry %1 is missing").arg(name));
    // Refuses by the declared size before inflating anything, then passes the same limit on to the
    // read itself.
    if (zip.declaredSize(name) > maxBytes)
        fail(QStringLiteral("the entry %1 declares %2 bytes (at most %3)").arg(name).arg(zip.declaredSize(name)).arg(maxBytes));
    return zip.read(name, maxBytes);
}

} // namespace

std::vector<KeptStepSize> keptStepSizes(const ZipReader &zip)
{
    std::vector<KeptStepSize> sizes;
    // A file without a steps entry has no history, which is not an error; the result is simply
    // empty.
    if (!zip.contains(kHistoryStepsEntry))
        return sizes;
    const QJsonObject json = QJsonDocument::fromJson(readEntry(zip, kHistoryStepsEntry, kMaxHistoryStepsBytes)).object();
    const QByteArray tiles = readEntry(zip, kHistoryTilesEntry, kMaxProjectInflatedBytes);
    if (tiles.size() < 12)
        fail(QStringLiteral("the tiles entry is not one of ours"));
    const qint64 tileCount = qFromLittleEndian<quint32>(tiles.constData() + 8);
    if (tileCount > (tiles.size() - 12) / 8)
        fail(QStringLiteral("the tiles entry is cut short"));
    const QJsonArray pictures = json.value(QLatin1String("pictures")).toArray();
    // Both sets are shared by all steps, so a picture or tile is charged once, to the first step
    // in the walk that uses it. The order of the loop at the end therefore decides the sizes.
    QSet<qint64> tilesCounted;
    QSet<int> picturesCounted;
    auto compact = [](const QJsonObject &object) { return qint64(QJsonDocument(object).toJson(QJsonDocument::Compact).size()); };
    auto sizeOf = [&](const QJsonObject &step) {
        qint64 bytes = compact(step);
        for (const QJsonValue layer : step.value(QLatin1String("document")).toObject().value(QLatin1String("layers")).toArray()) {
            const QJsonValue image = layer.toObject().value(QLatin1String("image"));
            if (!image.isString())
                continue;
            const int picture = image.toString().toInt();
            if (picturesCounted.contains(picture) || picture < 0 || picture >= pictures.size())
                continue;
            picturesCounted.insert(picture);
            const QJsonObject record = pictures[picture].toObject();
            bytes += compact(record);
            for (const QJsonValue ref : record.value(QLatin1String("tiles")).toArray()) {
                const qint64 tile = ref.toInteger();
                // Skips -1, which refers to the base and takes no space in tiles.bin, along with
                // indexes beyond the table.
                if (tile < 0 || tile >= tileCount || tilesCounted.contains(tile))
                    continue;
                tilesCounted.insert(tile);
                // Counts the 8-byte table row plus the stored size, which is the row's second
                // number. For tile 2 that number is at 16 + 2 × 8 = 32; a stored size of 500 adds
                // 508.
                bytes += 8 + qFromLittleEndian<quint32>(tiles.constData() + 16 + tile * 8);
            }
        }
        return bytes;
    };
    const QJsonArray undo = json.value(QLatin1String("undo")).toArray(), redo = json.value(QLatin1String("redo")).toArray();
    // In the order the writer kept them: newest first, the two directions in turn.
    for (qsizetype i = 0; i < std::max(undo.size(), redo.size()); ++i) {
        if (i < undo.size())
            sizes.push_back({true, int(i + 1), sizeOf(undo[undo.size() - 1 - i].toObject())});
        if (i < redo.size())
            sizes.push_back({false, int(i + 1), sizeOf(redo[redo.size() - 1 - i].toObject())});
    }
    return sizes;
}

ReadHistory readHistoryEntries(const ZipReader &zip, const QHash<QString, Image> &pictures,
                               const std::shared_ptr<TileStore> &store, int currentLayers)
{
    ReadHistory history;
    // Without a steps entry the history is empty. Once that entry exists, a missing tiles entry is
    // an error.
    if (!zip.contains(kHistoryStepsEntry))
        return history;
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(readEntry(zip, kHistoryStepsEntry, kMaxHistoryStepsBytes), &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isObject())
        fail(QStringLiteral("the steps are not a JSON object (%1)").arg(parsed.errorString()));
    const QJsonObject json = document.object();
    // Tested before the rest is interpreted, because another tile size would change the meaning of
    // every tile list.
    if (json.value(QLatin1String("format")) != kHistoryFormat || json.value(QLatin1String("tile")) != TiledImage::kTile)
        fail(QStringLiteral("the steps are in a format this version does not read"));
    history.currentIds = identifiers(json.value(QLatin1String("current")), QStringLiteral("the document"), currentLayers);

    // Turns away overlong lists before the tiles are inflated and the pictures built. A missing
    // list counts as empty here and is refused later by readSteps.
    for (const char *direction : {"undo", "redo"})
        if (const qsizetype declared = json.value(QLatin1String(direction)).toArray().size(); declared > kMaxKeptSteps)
            fail(QStringLiteral("%1 %2 steps declared (at most %3)").arg(declared).arg(QLatin1String(direction)).arg(kMaxKeptSteps));

    FileTiles tiles(readEntry(zip, kHistoryTilesEntry, kMaxProjectInflatedBytes), store);
    // Declared after tiles, to which it keeps a reference, so it is destroyed first. Both
    // destructors also run when reading fails, giving back their holdings.
    PictureReader reader(tiles, pictures, store);
    const QJsonArray pictureList = json.value(QLatin1String("pictures")).toArray();
    std::vector<std::shared_ptr<HeldImage>> held;
    // held serves as the list of earlier pictures while it grows, so picture i sees exactly
    // pictures 0 to i - 1.
    for (qsizetype i = 0; i < pictureList.size(); ++i)
        held.push_back(reader.read(pictureList[i], int(i), held));
    // Steps that name the same picture share one HeldImage. Pictures no step names are let go when
    // held goes out of scope.
    history.steps.undo = readSteps(json.value(QLatin1String("undo")), QStringLiteral("undo"), held);
    history.steps.redo = readSteps(json.value(QLatin1String("redo")), QStringLiteral("redo"), held);
    return history;
}

} // namespace lumetra
