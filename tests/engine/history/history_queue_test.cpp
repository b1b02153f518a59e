// Changes that come faster than the history's worker tiles them: recording never waits for it, the
// pictures it has not reached stay whole, and once it catches up every step gives back its bytes,
// each version sharing the tiles its predecessor had where nothing changed.

#include "controller/history.h"
#include "history_fixtures.h"

#include <QPainter>
#include <future>
#include <gtest/gtest.h>

using namespace lumetra;
using namespace lumetra::test;

TEST(HistoryQueue, RecordingNeverWaitsForTheWorkerAndEveryStepComesBackOnceItCatchesUp)
{
    constexpr int kSteps = 12, kSide = 512;
    // The worker stops at its first spill (the budget is one byte) until the gate opens, so every
    // picture after the first waits in the queue.
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::map<qint64, QByteArray> spilled;
    History history(1, [&] {
        opened.wait();
        return std::make_unique<FakeSpill>(&spilled);
    });

    Document doc;
    doc.docSize = QSizeF(kSide, kSide);
    doc.layers.push_back(std::make_shared<ImageLayer>(1, noiseImage(kSide, kSide, 3), QStringLiteral("layer")));
    // The bytes of each version, not the pictures: the history tiles only what it alone holds.
    std::vector<QByteArray> versions;
    std::future<void> recording = std::async(std::launch::async, [&] {
        for (int k = 1; k <= kSteps; ++k) {
            Image &image = doc.layers[0]->asImage()->image;
            versions.push_back(image.rgbaBytes());
            history.record(doc.copy(), steps::brushStroke());
            image = withRect(image, QRect(k * 37 % 400, k * 23 % 400, 40, 30), qRgba(k, 0, 0, 255));
            history.compact();
        }
    });
    // A guard against a deadlock only: recording takes a few milliseconds.
    const bool recorded = recording.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    EXPECT_TRUE(recorded) << "recording waited for the worker";
    EXPECT_EQ(history.memory().queuedPictures, kSteps) << "each picture the document let go of is queued";
    gate.set_value();
    recording.wait();
    history.settle();

    const History::Memory memory = history.memory();
    EXPECT_EQ(memory.queuedPictures, 0);
    EXPECT_EQ(memory.flatBytes, 0) << "every picture tiled once the worker caught up";
    // Tiled one after the other, each version shares the unchanged tiles of the one before: far
    // less than kSteps whole pictures.
    EXPECT_LT(memory.tiles.rawBytes, 2 * qint64(kSide) * kSide * 4);
    ASSERT_EQ(history.undoStack().size(), size_t(kSteps));
    for (int k = 0; k < kSteps; ++k)
        EXPECT_EQ(history.undoStack()[size_t(k)].layers[0]->asImage()->image.rgbaBytes(), versions[size_t(k)])
            << "step " << k;
}

// Once the worker is idle, the picture it tiled last stays as the next one's reference only when
// it is small beside the budget, and its bytes are counted; clearing the history lets it go.
TEST(HistoryQueue, TheLastPictureTiledIsKeptOnlyWhenSmallBesideTheBudget)
{
    constexpr int kSide = 256;
    const qint64 pictureBytes = qint64(kSide) * kSide * 4;
    const struct {
        qint64 budget;
        qint64 kept;
    } cases[] = {{pictureBytes * 4, 0}, {pictureBytes * 64, pictureBytes}};
    for (const auto &c : cases) {
        std::map<qint64, QByteArray> spilled;
        History history(c.budget, [&] { return std::make_unique<FakeSpill>(&spilled); });
        Document doc;
        doc.docSize = QSizeF(kSide, kSide);
        doc.layers.push_back(std::make_shared<ImageLayer>(1, noiseImage(kSide, kSide, 8), QStringLiteral("layer")));
        for (int k = 1; k <= 3; ++k) {
            history.record(doc.copy(), steps::brushStroke());
            Image &image = doc.layers[0]->asImage()->image;
            image = withRect(image, QRect(k * 20, k * 10, 30, 30), qRgba(0, k, 0, 255));
            history.compact();
        }
        history.settle();
        EXPECT_EQ(history.memory().referenceBytes, c.kept) << "budget " << c.budget;
        EXPECT_EQ(history.memory().flatBytes, 0);
        history.clear();
        EXPECT_EQ(history.memory().referenceBytes, 0);
    }
}
