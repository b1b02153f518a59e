#pragma once
// The undo history inside a project file, in entries of our own namespace that other programs
// ignore:
// - "orvel-lumetra/history/steps.json": each step's document as the description JSON writes it,
//   its layers' identifiers, selected layer and name, and the pictures it shows, each a list of
//   64 × 64 tiles (row by row) referring either to a tile of tiles.bin or, written -1, to the tile
//   at the same place of its base when the two are equal. A base is a layer picture of the file
//   (its entry's name) or a picture listed before it (its index): the newer version of the
//   same layer, so that references only ever point back and cannot loop;
// - "orvel-lumetra/history/tiles.bin": every distinct tile once, compressed as the history's
//   tile store compresses them.
// A tile is taken from a layer's PNG only when PNG keeps it exactly (every pixel opaque or fully
// transparent), so the steps come back byte for byte. Steps are kept newest first until a byte
// budget is spent; older ones are dropped.

#include "history/kept_history.h"
#include "history/tile_store.h"
#include "models/document.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

namespace lumetra {

class ZipReader;

inline const QString kHistoryStepsEntry = QStringLiteral("orvel-lumetra/history/steps.json");
inline const QString kHistoryTilesEntry = QStringLiteral("orvel-lumetra/history/tiles.bin");
// Steps a file may declare in each direction: the history's own limit.
constexpr int kMaxKeptSteps = 40;
constexpr qint64 kMaxHistoryStepsBytes = 64 * 1024 * 1024;
constexpr int kHistoryFormat = 1;
// tiles.bin: these 8 bytes, a tile count, then per tile its size raw and stored (little-endian
// 32-bit numbers), then the stored bytes of every tile in order; a tile stored smaller than raw
// is compressed. A raw size with kHistoryTileAgainstBase set is a difference: the bytes XOR the
// tile at the same place of the base of the picture using it, so an older version of a layer
// costs what was painted over since rather than whole tiles.
inline constexpr char kHistoryTilesMagic[] = "LMHTILE1";
constexpr quint32 kHistoryTileAgainstBase = 0x80000000u;

// Why the history of a file cannot be read back; what() is one line.
class HistoryFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HistoryEntries {
    QByteArray steps; // null when no step fits
    QByteArray tiles;
    int undoKept = 0;
    int redoKept = 0;
};

// The pixels of the file's own image layers and the entries holding them, by layer position
// (an empty path for the other layers).
struct LayerPicture {
    QString path;
    Image image;
};

// The entries for the steps, newest first until they would take more than maxBytes.
HistoryEntries writeHistoryEntries(const KeptHistory &history, const Document &current,
                                   const std::vector<LayerPicture> &layers, qint64 maxBytes);

struct ReadHistory {
    KeptHistory steps; // layer identifiers as they were written
    std::vector<int> currentIds; // the identifiers the file's own layers had, bottom first
};

// Reads the entries back, the tiles into store; pictures: the file's layer pictures by entry,
// currentLayers: how many layers the file's document has. Throws HistoryFormatError (and ZipError
// for entries that cannot be inflated); nothing is kept then.
ReadHistory readHistoryEntries(const ZipReader &zip, const QHash<QString, Image> &pictures,
                               const std::shared_ptr<TileStore> &store, int currentLayers);

struct KeptStepSize {
    bool undo;   // else a redo step
    int number;  // 1: the step undo (or redo) takes first
    qint64 bytes; // its record, its pictures and the tiles it is the first to use
};

// What each step of a file's history costs in it, for entries readHistoryEntries accepts.
// Throws HistoryFormatError.
std::vector<KeptStepSize> keptStepSizes(const ZipReader &zip);

} // namespace lumetra
