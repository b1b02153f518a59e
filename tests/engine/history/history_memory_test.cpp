// The history keeps the pictures only it holds as shared, compressed tiles: undo and redo still
// give back every state byte for byte, a stroke costs only the tiles it touched, and the memory
// budget holds on huge layers.

#include "../controller/controller_fixtures.h"
#include "controller/paint_ops.h"
#include "history/spill_file.h"
#include "history/tiled_image.h"
#include "history_fixtures.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace lumetra;
using namespace lumetra::test;

namespace {

std::vector<QByteArray> layerBytes(const EditorController &c)
{
    std::vector<QByteArray> out;
    for (const LayerPtr &layer : c.doc.layers)
        out.push_back(layer->asImage()->image.rgbaBytes());
    return out;
}

} // namespace

TEST(HistoryMemory, RandomUndoRedoGiveBackTheSameBytesOnceTiled)
{
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        EditorController c;
        c.openImage(noiseImage(150, 100, seed), QStringLiteral("a"), QString());
        // Only bytes are kept here, so the history alone holds the pictures and tiles them.
        using State = std::vector<QByteArray>;
        std::vector<State> undo{layerBytes(c)}, redo;
        c.addImage(gradientImage(70, 90), QStringLiteral("b"), std::nullopt, false);
        State current = layerBytes(c);
        c.history().settle();
        bool sawTiles = false;
        for (int step = 0; step < 150; ++step) {
            const int action = int(rng() % 10);
            if (action < 5) {
                undo.push_back(current);
                if (undo.size() > size_t(History::kLimit))
                    undo.erase(undo.begin());
                redo.clear();
                auto layer = c.doc.layers[rng() % c.doc.layers.size()]->asImage();
                c.checkpoint(steps::layerMoved());
                layer->image = withRect(layer->image, QRect(rng() % 150, rng() % 100, 1 + rng() % 40, 1 + rng() % 40),
                                        rng() | 0xFF000000u);
                c.notify();
                current = layerBytes(c);
            } else if (action < 8) {
                c.undo();
                if (!undo.empty()) {
                    redo.push_back(current);
                    current = undo.back();
                    undo.pop_back();
                }
            } else {
                c.redo();
                if (!redo.empty()) {
                    undo.push_back(current);
                    current = redo.back();
                    redo.pop_back();
                }
            }
            if (step % 7 == 0)
                c.history().settle();
            sawTiles = sawTiles || c.history().memory().tiles.tiles > 0;
            ASSERT_EQ(layerBytes(c), current) << "step " << step;
            ASSERT_EQ(c.history().undoStack().size(), undo.size());
            ASSERT_EQ(c.history().redoStack().size(), redo.size());
            for (size_t i = 0; i < undo.size(); i += 9) // steps read in place are whole too
                ASSERT_EQ(c.history().undoStack()[i].layers[0]->asImage()->image.rgbaBytes(), undo[i][0]);
        }
        EXPECT_TRUE(sawTiles);
    }
}

TEST(HistoryMemory, AStrokeAddsOnlyTheTilesItTouched)
{
    EditorController c;
    const int side = 16 * TiledImage::kTile;
    c.openImage(noiseImage(side, side, 5), QStringLiteral("photo"), QString());
    c.options.brushSize = 10;
    auto stroke = [&](QPointF from, QPointF to) { finish(paintops::commitStroke(c, Tool::brush, {from, to})); };

    stroke({20, 20}, {40, 20});
    const QByteArray afterFirst = c.selected()->asImage()->image.rgbaBytes();
    c.history().settle();
    const History::Memory first = c.history().memory();
    EXPECT_EQ(first.tiles.tiles, 16 * 16) << "the opened picture, now only in the history";
    EXPECT_EQ(first.flatBytes, 0) << "its flat copy was let go once tiled";

    stroke({300, 300}, {330, 300}); // within tiles (4, 4) and (5, 4), brush edges included
    c.history().settle();
    EXPECT_LE(c.history().memory().tiles.tiles - first.tiles.tiles, 2 + 2) // the first stroke's own tiles too
        << "a stroke costs the tiles it changed, not a copy of the layer";

    c.undo();
    c.undo();
    EXPECT_FALSE(c.canUndo());
    c.redo();
    EXPECT_EQ(c.selected()->asImage()->image.rgbaBytes(), afterFirst) << "rebuilt from its tiles";
}

TEST(HistoryMemory, AStepThatCannotBeReadBackLeavesEverythingAsItWas)
{
    std::map<qint64, QByteArray> disk;
    FakeSpill *spill = nullptr;
    History history(1, [&] {
        auto file = std::make_unique<FakeSpill>(&disk);
        spill = file.get();
        return std::unique_ptr<SpillFile>(std::move(file));
    });
    Document doc;
    doc.layers.push_back(std::make_shared<ImageLayer>(1, noiseImage(90, 70, 4), QStringLiteral("a")));
    history.record(doc.copy(), steps::layerMoved());
    doc.layers[0]->asImage()->image = noiseImage(90, 70, 5);
    history.settle();
    ASSERT_TRUE(spill);
    ASSERT_GT(history.memory().tiles.tilesOnDisk, 0);

    spill->failReads = true; // the disk is gone
    EXPECT_THROW(history.undo(doc.copy()), TileReadError);
    EXPECT_TRUE(history.canUndo());
    EXPECT_FALSE(history.canRedo());

    spill->failReads = false;
    const std::optional<Document> back = history.undo(doc.copy());
    ASSERT_TRUE(back);
    EXPECT_TRUE(sameBytes(back->layers[0]->asImage()->image, noiseImage(90, 70, 4)));
    EXPECT_TRUE(history.canRedo());
}

TEST(HistoryMemory, PicturesStillSharedElsewhereAreNotConverted)
{
    EditorController c;
    const Image opened = noiseImage(200, 150, 9);
    c.openImage(opened, QStringLiteral("a"), QString());
    finish(paintops::commitStroke(c, Tool::brush, {QPointF(10, 10), QPointF(50, 50)}));
    c.history().settle();
    EXPECT_EQ(c.history().memory().tiles.tiles, 0) << "the caller still holds the opened picture";
    c.undo();
    EXPECT_TRUE(c.selected()->asImage()->image.sameAs(opened)) << "nothing rebuilt, the same picture";
}

namespace {

// Forty steps, each a new picture of side × side with a band of noise rows of its own, recorded the
// way the controller records them: the history's memory stays within the budget.
void fortyStepsWithinBudget(int side, qint64 budget)
{
    QTemporaryDir folder;
    History history(budget, [&] { return openSpillFile(folder.path()); });
    Document doc;
    doc.docSize = QSizeF(side, side);
    const QRgb base = qRgba(40, 90, 160, 255);
    auto picture = [&](int k) {
        QImage pixels(side, side, Image::kFormat);
        // RGBA bytes as one little-endian word; faster than a fill through a QColor.
        const quint32 plain = qRed(base) | qGreen(base) << 8 | qBlue(base) << 16 | quint32(qAlpha(base)) << 24;
        std::fill_n(reinterpret_cast<quint32 *>(pixels.bits()), qsizetype(side) * side, plain);
        std::mt19937 rng{unsigned(k)};
        for (int y = k * 32; y < k * 32 + 32; ++y) {
            auto *row = reinterpret_cast<quint32 *>(pixels.scanLine(y));
            for (int x = 0; x < side; ++x)
                row[x] = rng() | 0xFF000000u;
        }
        return Image(pixels);
    };
    doc.layers.push_back(std::make_shared<ImageLayer>(1, picture(0), QStringLiteral("huge")));
    for (int k = 1; k <= History::kLimit; ++k) {
        history.record(doc.copy(), steps::layerMoved());
        doc.layers[0]->asImage()->image = picture(k);
        history.settle(); // the previous picture is tiled once the document let it go
    }
    const History::Memory memory = history.memory();
    EXPECT_EQ(history.undoStack().size(), size_t(History::kLimit));
    EXPECT_LE(memory.tiles.memoryBytes, budget);
    EXPECT_EQ(memory.flatBytes, 0);
    EXPECT_GT(memory.tiles.tilesOnDisk, 0);
    EXPECT_GT(memory.tiles.rawBytes, 4 * budget) << "without the spill file the budget could not hold";

    // The oldest step is read back from disk, its band and its plain area intact.
    const Image oldest = history.undoStack()[0].layers[0]->asImage()->image;
    std::mt19937 rng{0u};
    rng.discard(5 * side + 123);
    EXPECT_EQ(reinterpret_cast<const quint32 *>(oldest.qimage().constScanLine(5))[123], rng() | 0xFF000000u);
    EXPECT_EQ(oldest.qimage().pixel(side - 1, side - 1), base);
}

} // namespace

TEST(HistoryMemory, FortyStepsOnALargeLayerStayWithinTheBudget)
{
    fortyStepsWithinBudget(2500, qint64(4) << 20);
}

// 40 GB of pictures to tile: run by hand (--gtest_also_run_disabled_tests).
TEST(HistoryMemory, DISABLED_FortyStepsOnA16000SquareLayerStayWithinTheBudget)
{
    fortyStepsWithinBudget(16000, qint64(24) << 20);
}
