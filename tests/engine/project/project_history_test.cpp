/*
 * Checks that the undo history kept inside a project file comes back exactly, is cut to its share
 * of the file, and is dropped whole when it is damaged. A controller makes ten named steps while
 * the state before each is noted as plain values; the document and its history are then written,
 * read into a new controller and walked back step by step against those states. The damage test
 * takes the saved bytes apart instead, alters the history's JSON or its tiles, zips everything
 * again and reads the result. Pictures come from fixed seeds, so a failure repeats.
 */
#include "codecs/image_decoder.h"
#include "controller/editor_controller.h"
#include "engine/project/ora_fixtures.h"
#include "project/history_entries.h"
#include "project/project_file.h"
#include "project/zip_reader.h"

#include <QJsonArray>
#include <QPainter>
#include <set>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace lumetra;
using namespace lumetra::test;

namespace {

// Opaque noise (what a photo is to the tiles) or, with a translucent edge, a painted layer.
Image noise(int w, int h, quint32 seed, bool translucent)
{
    QImage pixels = Image::newPixels(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A linear congruential step in unsigned 32-bit arithmetic: overflow wraps, so one
            // seed gives the same picture on each run. Such noise hardly compresses, which gives
            // the byte counts in the share test some weight.
            seed = seed * 1664525u + 1013904223u;
            // The left third takes its alpha from the top byte of the seed. For the layer 130
            // wide, 130 / 3 is 43, so columns 0 to 42 are translucent and the rest is opaque.
            const int alpha = translucent && x < w / 3 ? int(seed >> 24) : 255;
            pixels.setPixel(x, y, qPremultiply(qRgba(int(seed >> 8) & 255, int(seed >> 16) & 255, int(seed) & 255, alpha)));
        }
    return Image(pixels);
}

// A new picture for one layer: a square of the old one painted over, as a stroke leaves it.
Image painted(const Image &image, QRect where, QColor color)
{
    // The copy brings the size and format of the old picture. It is cleared, the old pixels are
    // drawn back in, and the square goes on top in the painter's default mode, so a colour of
    // alpha 128 mixes with what was there.
    QImage pixels = image.qimage().copy();
    pixels.fill(Qt::transparent);
    QPainter painter(&pixels);
    painter.drawImage(0, 0, image.qimage());
    painter.fillRect(where, color);
    // The painter has to let go of the pixels before they become the new picture.
    painter.end();
    return Image(pixels);
}

// What a step is judged by, held apart from the document. The three vectors run in parallel, one
// element for each layer in stack order.
struct State {
    std::vector<QByteArray> pixels; // by layer, empty for the others
    std::vector<double> opacity;
    // Not compared by expectState; the first test uses them to see that no two layers share one.
    std::vector<int> ids;
};

State stateOf(const Document &doc)
{
    State state;
    for (const LayerPtr &layer : doc.layers) {
        state.pixels.push_back(layer->asImage() ? layer->asImage()->image.rgbaBytes() : QByteArray());
        state.opacity.push_back(layer->opacity);
        state.ids.push_back(layer->id);
    }
    return state;
}

void replaceImage(EditorController &c, size_t index, Image image)
{
    // The layer is replaced by a changed copy, not altered in place, so anything still holding the
    // old pointer keeps the old picture. The cast is unchecked: index must name an image layer.
    auto layer = std::static_pointer_cast<ImageLayer>(c.doc.layers[index]->copy());
    layer->image = std::move(image);
    c.doc.layers[index] = layer;
}

// Ten changes of every kind a step records; the state before each, oldest first.
std::vector<State> edit(EditorController &c)
{
    c.newDocument(QSizeF(300, 200), 0xFFFFFFFF);
    c.doc.layers.push_back(std::make_shared<ImageLayer>(c.takeId(), noise(300, 200, 1, false), QStringLiteral("Photo"),
                                                        Adjust{}, 1, 150, 100));
    c.doc.layers.push_back(std::make_shared<ImageLayer>(c.takeId(), noise(130, 70, 2, true), QStringLiteral("Paint"),
                                                        Adjust{}, 1, 100, 60));
    c.doc.selectedId = c.doc.layers[1]->id;
    std::vector<State> before;
    // Steps 0, 4 and 8 paint on the photo, 1, 5 and 9 on the translucent layer, 2 and 6 change an
    // opacity, and 3 and 7 add a layer.
    for (int i = 0; i < 10; ++i) {
        // The state and the checkpoint are both taken before the change, so before[i] is what
        // undoing step i must bring back.
        before.push_back(stateOf(c.doc));
        c.checkpoint(steps::named("Étape", QString("Step %1").arg(i).toUtf8().constData()));
        switch (i % 4) {
        case 0:
            replaceImage(c, 0, painted(c.doc.layers[0]->asImage()->image, QRect(10 * i, 20, 40, 30), QColor(i * 20, 30, 200)));
            break;
        case 1:
            replaceImage(c, 1, painted(c.doc.layers[1]->asImage()->image, QRect(5 * i, 5, 20, 20), QColor(0, 90, 0, 128)));
            break;
        case 2: {
            LayerPtr layer = c.doc.layers[1]->copy();
            // Gives 0.2 at step 2 and 0.6 at step 6, with the pixels left as they are.
            layer->opacity = 0.1 * i;
            c.doc.layers[1] = layer;
            break;
        }
        default:
            // The two added pictures are 67 and 71 wide and use the step number as seed, so they
            // differ in both size and content.
            c.doc.layers.push_back(std::make_shared<ImageLayer>(c.takeId(), noise(64 + i, 33, quint32(i), true),
                                                                QStringLiteral("New"), Adjust{}, 1, 40, 40));
        }
        c.history().compact();
    }
    return before;
}

void expectState(const Document &doc, const State &expected)
{
    const State state = stateOf(doc);
    // A failed ASSERT leaves this function, not the calling test. It keeps the loop below from
    // reading past the shorter list.
    ASSERT_EQ(state.pixels.size(), expected.pixels.size());
    // The bytes are compared inside EXPECT_TRUE, so a failure names the layer instead of printing
    // its pixels.
    for (size_t i = 0; i < state.pixels.size(); ++i)
        EXPECT_TRUE(state.pixels[i] == expected.pixels[i]) << "layer " << i << " is not byte for byte the same";
    // Compared without tolerance: 0.1 * 6 is 0.6000000000000001 in doubles, so rounding on the way
    // through the file would show.
    EXPECT_EQ(state.opacity, expected.opacity);
}

struct Reopened {
    std::unique_ptr<EditorController> controller;
    ProjectHistoryRead history;
};

Reopened reopen(const QString &path)
{
    Reopened out{std::make_unique<EditorController>(), {}};
    // The tiles must land in the store that the controller's own history works with, so it is
    // handed over before the file is read.
    out.history.store = out.controller->history().tileStore();
    Document doc = readProjectFile(path, nullptr, nullptr, &out.history);
    // The steps are moved into the controller here. A caller can still ask the returned history
    // for its problem, but no longer for its steps.
    out.controller->openDocument(std::move(doc), path, false, std::nullopt, std::move(out.history.steps),
                                 out.history.currentIds);
    return out;
}

class ProjectHistory_ : public ::testing::Test {
protected:
    // Declared before path, which is built from it. Its destructor removes the folder when the
    // test ends.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("work.ora"));
};

TEST_F(ProjectHistory_, UndoAfterReopeningWalksBackThroughEveryStateExactly)
{
    // Tiled steps come from the store, flat ones (not tiled yet) from their pixels: both kinds.
    for (const bool settled : {true, false}) {
        SCOPED_TRACE(settled ? "tiled" : "flat");
        // Each pass has its own controller, and tiling is switched off before the edits so that
        // the flat pass records its steps without it.
        EditorController c;
        if (!settled)
            c.history().setTiling(false);
        const std::vector<State> before = edit(c);
        if (settled)
            c.history().settle();
        // Taken before the undo: this is the state after step 9, which the redo walk at the end
        // must reach.
        const State last = stateOf(c.doc);
        c.undo(); // one step to redo, kept too
        const ProjectHistory history{c.history().kept(), 100};
        const ProjectWriteStats stats = writeProjectFile(c.doc, path, nullptr, MergedPicture::full, nullptr, &history);
        // Ten steps were made and one undone, so steps 0 to 8 are left to undo and step 9 to redo.
        // At 100 percent none of them may be dropped.
        EXPECT_EQ(stats.undoStepsKept, 9);
        EXPECT_EQ(stats.redoStepsKept, 1);

        Reopened reopened = reopen(path);
        EditorController &back = *reopened.controller;
        EXPECT_FALSE(reopened.history.problem.has_value());
        // The history list names the steps as before.
        ASSERT_EQ(back.history().undoStack().size(), 9u);
        for (size_t i = 0; i < 9; ++i)
            EXPECT_EQ(back.history().undoStack().name(i), (StepName{QStringLiteral("Étape"), QStringLiteral("Step %1").arg(i)}));
        EXPECT_EQ(back.history().redoStack().name(0), (StepName{QStringLiteral("Étape"), QStringLiteral("Step 9")}));
        // The document was saved after one undo, so it opens in the state before step 9.
        expectState(back.doc, before[9]);
        // The first undo must lead to before[8] and the ninth to before[0], after which nothing
        // may be left to undo.
        for (int i = 8; i >= 0; --i) {
            ASSERT_TRUE(back.canUndo());
            back.undo();
            expectState(back.doc, before[size_t(i)]);
        }
        EXPECT_FALSE(back.canUndo());
        // Identifiers stay one per layer through the steps: the added layers come back new ones.
        while (back.canRedo())
            back.redo();
        expectState(back.doc, last);
        const std::vector<int> ids = stateOf(back.doc).ids;
        // A set drops duplicates, so it is as large as the list only when no two layers share an
        // identifier.
        EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());
    }
}

TEST_F(ProjectHistory_, TheShareOfTheFileDropsTheOldestStepsFirst)
{
    EditorController c;
    const std::vector<State> before = edit(c);
    c.history().settle();
    for (const int percent : {0, 20, 100}) {
        SCOPED_TRACE(percent);
        const ProjectHistory history{c.history().kept(), percent};
        const ProjectWriteStats stats = writeProjectFile(c.doc, path, nullptr, MergedPicture::full, nullptr, &history);
        // The bound is the percentage of the layers' bytes plus 16384 bytes of leeway (1024 * 1024
        // / 64). With 1000000 bytes of layers and 20 percent that makes 216384.
        EXPECT_LE(stats.historyBytes, stats.layerBytes * percent / 100 + 1024 * 1024 / 64);
        Reopened reopened = reopen(path);
        EXPECT_EQ(int(reopened.controller->history().undoStack().size()), stats.undoStepsKept);
        if (percent == 0)
            EXPECT_EQ(stats.undoStepsKept, 0);
        if (percent == 100)
            EXPECT_EQ(stats.undoStepsKept, 10);
        // Some steps must go and some must stay here, or the order of dropping would not be put to
        // the test.
        if (percent == 20) {
            EXPECT_GT(stats.undoStepsKept, 0);
            EXPECT_LT(stats.undoStepsKept, 10);
        }
        // The newest steps are the ones kept: with three left, the undos must give before[9],
        // before[8] and before[7].
        for (int i = 0; i < stats.undoStepsKept; ++i) {
            reopened.controller->undo();
            expectState(reopened.controller->doc, before[size_t(9 - i)]);
        }
    }
}

// The entries of a good file, changed as a damaged or hostile file would be.
QByteArray withEntries(const QByteArray &file, const std::function<void(QJsonObject &, QByteArray &)> &change)
{
    const ZipReader zip{QByteArray(file)};
    ZipEntries entries;
    for (const QString &name : zip.names())
        entries.emplace_back(name, zip.read(name, 1 << 30));
    QJsonObject steps;
    QByteArray tiles;
    for (auto &[name, bytes] : entries)
        if (name == kHistoryStepsEntry)
            steps = QJsonDocument::fromJson(bytes).object();
        else if (name == kHistoryTilesEntry)
            tiles = bytes;
    // The change gets both parts, and both entries are then rewritten from the result, even if it
    // touched just one. The other entries keep their order and content.
    change(steps, tiles);
    for (auto &[name, bytes] : entries)
        if (name == kHistoryStepsEntry)
            bytes = QJsonDocument(steps).toJson(QJsonDocument::Compact);
        else if (name == kHistoryTilesEntry)
            bytes = tiles;
    // Zipped anew, so the checksums fit the altered bytes and the reader gets as far as the
    // history itself.
    return zipOf(entries);
}

// Returns a copy, since Qt's JSON objects and arrays are values: a change to it counts only once
// setFirstPicture has put it back. The list must hold at least one picture.
QJsonObject firstPicture(QJsonObject &steps) { return steps[QLatin1String("pictures")].toArray()[0].toObject(); }
void setFirstPicture(QJsonObject &steps, const QJsonObject &picture)
{
    QJsonArray pictures = steps[QLatin1String("pictures")].toArray();
    pictures[0] = picture;
    steps[QLatin1String("pictures")] = pictures;
}
void setFirstTile(QJsonObject &steps, int ref)
{
    QJsonObject picture = firstPicture(steps);
    QJsonArray tiles = picture[QLatin1String("tiles")].toArray();
    tiles[0] = ref;
    picture[QLatin1String("tiles")] = tiles;
    setFirstPicture(steps, picture);
}

TEST_F(ProjectHistory_, ADamagedOrHostileHistoryOpensTheDocumentWithoutIt)
{
    EditorController c;
    edit(c);
    c.history().settle();
    const ProjectHistory history{c.history().kept(), 100};
    writeProjectFile(c.doc, path, nullptr, MergedPicture::full, nullptr, &history);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    // Read without asking for the history. Each damaged file must still open to exactly this
    // document.
    const State current = stateOf(readProjectBytes(good, QStringLiteral("good.ora")));

    using Change = std::function<void(QJsonObject &, QByteArray &)>;
    const std::pair<const char *, Change> cases[] = {
        {"a tile that is not there", [](QJsonObject &s, QByteArray &) { setFirstTile(s, 1 << 20); }},
        {"tiles that do not cover the picture", [](QJsonObject &s, QByteArray &) {
             // The picture is declared 64 pixels wider while its list of tiles stays as it was,
             // which leaves the added strip uncovered.
             QJsonObject p = firstPicture(s);
             p[QLatin1String("width")] = p[QLatin1String("width")].toInt() + 64;
             setFirstPicture(s, p);
         }},
        {"a base that is no layer", [](QJsonObject &s, QByteArray &) {
             QJsonObject p = firstPicture(s);
             p[QLatin1String("base")] = QStringLiteral("data/elsewhere.png");
             setFirstPicture(s, p);
         }},
        {"a picture based on itself, a loop", [](QJsonObject &s, QByteArray &) {
             // A number as base points into the list of pictures, unlike the path in the case
             // above. Here it is picture 0 itself, so following bases would never end.
             QJsonObject p = firstPicture(s);
             p[QLatin1String("base")] = 0;
             setFirstPicture(s, p);
         }},
        {"a base tile without a base", [](QJsonObject &s, QByteArray &) {
             // A tile of -1 is taken from the base, so once the base is removed there is nothing
             // to take it from.
             QJsonObject p = firstPicture(s);
             p.remove(QLatin1String("base"));
             QJsonArray tiles = p[QLatin1String("tiles")].toArray();
             tiles[0] = -1;
             p[QLatin1String("tiles")] = tiles;
             setFirstPicture(s, p);
         }},
        {"a picture beyond the limits", [](QJsonObject &s, QByteArray &) {
             QJsonObject p = firstPicture(s);
             p[QLatin1String("width")] = kMaxImageSide + 1;
             setFirstPicture(s, p);
         }},
        {"100 000 steps declared", [](QJsonObject &s, QByteArray &) {
             QJsonArray many;
             for (int i = 0; i < 100000; ++i)
                 many.append(QJsonValue());
             s[QLatin1String("undo")] = many;
         }},
        {"a step naming a picture that is not there", [](QJsonObject &s, QByteArray &) {
             // Each level taken out is a copy, so the change is put back from the inside out:
             // layer, layers, document, step, undo list. Leaving one out would keep the good file
             // and void the case.
             QJsonArray undo = s[QLatin1String("undo")].toArray();
             QJsonObject step = undo[0].toObject();
             QJsonObject doc = step[QLatin1String("document")].toObject();
             QJsonArray layers = doc[QLatin1String("layers")].toArray();
             QJsonObject layer = layers[0].toObject();
             layer[QLatin1String("image")] = QStringLiteral("99999");
             layers[0] = layer;
             doc[QLatin1String("layers")] = layers;
             step[QLatin1String("document")] = doc;
             undo[0] = step;
             s[QLatin1String("undo")] = undo;
         }},
        {"an identifier used twice", [](QJsonObject &s, QByteArray &) {
             QJsonArray undo = s[QLatin1String("undo")].toArray();
             QJsonObject step = undo[9].toObject();
             step[QLatin1String("ids")] = QJsonArray{1, 1, 1};
             undo[9] = step;
             s[QLatin1String("undo")] = undo;
         }},
        {"the tiles cut short", [](QJsonObject &, QByteArray &t) { t.chop(5); }},
        {"a tile count beyond the entry", [](QJsonObject &, QByteArray &t) {
             // The tile count is four little-endian bytes at offset 8. With 8 bytes of index for
             // each tile, 2147483647 tiles would need an index of about 17 GB.
             const quint32 many = qToLittleEndian<quint32>(0x7FFFFFFF);
             t.replace(8, 4, reinterpret_cast<const char *>(&many), 4);
         }},
        {"a damaged compressed tile", [](QJsonObject &, QByteArray &t) {
             // The index starts at byte 12 with 8 bytes for each tile, so the compressed data
             // follows at 12 + count * 8, for three tiles at byte 36. The count and the index are
             // left as they were.
             const quint32 count = qFromLittleEndian<quint32>(t.constData() + 8);
             for (qsizetype i = 12 + qsizetype(count) * 8; i < t.size(); ++i)
                 t[i] = char(t[i] ^ 0x5A);
         }},
        {"steps that are not JSON", [](QJsonObject &s, QByteArray &) { s = QJsonObject{{QStringLiteral("format"), 7}}; }},
        {"no tiles entry", [](QJsonObject &, QByteArray &t) { t = QByteArray("x"); }},
    };
    for (const auto &[name, change] : cases) {
        SCOPED_TRACE(name);
        // A new store for each case, so tiles counted at the end can only come from this read.
        auto store = std::make_shared<TileStore>(0);
        ProjectHistoryRead read{store, {}, {}, {}};
        const Document doc = readProjectBytes(withEntries(good, change), QStringLiteral("hostile.ora"), nullptr, nullptr, &read);
        expectState(doc, current);
        // The history is taken whole or not at all: no steps are handed out, and the reason is
        // told through problem, not by an exception that would lose the document too.
        EXPECT_TRUE(read.steps.empty());
        EXPECT_TRUE(read.problem.has_value());
        EXPECT_EQ(store->figures().tiles, 0) << "tiles of a history not kept were left in the store";
    }

    // A file without history, as other programs write it, opens with an empty history and no message.
    auto store = std::make_shared<TileStore>(0);
    ProjectHistoryRead read{store, {}, {}, {}};
    writeProjectFile(c.doc, path);
    readProjectFile(path, nullptr, nullptr, &read);
    EXPECT_TRUE(read.steps.empty());
    EXPECT_FALSE(read.problem.has_value());
}

} // namespace
