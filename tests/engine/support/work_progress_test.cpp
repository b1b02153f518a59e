/*
 * Runs exports and project saves with a progress object attached and checks the counts it reports.
 * A watcher records the done count at each advance, under a lock because the work may advance from
 * several threads. Once the call has returned, a shared helper sorts the record and checks that it
 * climbs to the total in distinct steps. Layers of generated noise supply the pictures.
 */
#include "codecs/image_decoder.h"
#include "files/file_export.h"
#include "project/project_file.h"
#include "support/work_progress.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

using namespace lumetra;

namespace {

// Every count the work reached, from whichever thread advanced it.
struct Watched {
    explicit Watched(WorkKind kind) : progress(kind)
    {
        // The callback keeps this object's address; the mutex member rules out copying or moving
        // it, so that address stays good.
        progress.onAdvance([this](qint64 done) {
            const std::lock_guard lock(mutex);
            seen.push_back(done);
        });
    }
    WorkProgress progress;
    std::mutex mutex;
    std::vector<qint64> seen;
};

// Grew at every step, reached its total on the last step and only then, in at least minSteps steps.
void expectGrewToTotalOnce(Watched &watched, size_t minSteps)
{
    // Read without the lock, so call this only after the watched work has returned.
    std::vector<qint64> seen = watched.seen;
    // Threads may take the lock in another order than they advanced, so arrival order proves
    // nothing; sorted, a repeated value still shows a step of zero.
    std::sort(seen.begin(), seen.end());
    // Stops this helper before front() and back() could meet an empty list; the calling test
    // carries on.
    ASSERT_GE(seen.size(), minSteps);
    EXPECT_GT(seen.front(), 0);
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "a step that added nothing";
    EXPECT_EQ(seen.back(), watched.progress.total());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), watched.progress.total()), 1);
    EXPECT_DOUBLE_EQ(watched.progress.fraction(), 1.0);
}

// Noise, so that the encoders have work in every band; big enough for several bands of both.
std::shared_ptr<ImageLayer> noiseLayer(int id, int width, int height)
{
    QImage pixels(width, height, Image::kFormat);
    quint32 state = 12345u + quint32(id);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<quint32 *>(pixels.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps modulo 2^32, so an id gives the same pixels on every run.
            state = state * 1664525u + 1013904223u;
            row[x] = state | 0xFF000000u;
        }
    }
    return std::make_shared<ImageLayer>(id, Image(pixels), QStringLiteral("n"), Adjust(), 1, width / 2.0,
                                        height / 2.0);
}

} // namespace

TEST(WorkProgress, NothingKnownReadsNoneAndTheFractionStaysWithinOne)
{
    WorkProgress progress(WorkKind::saveProject);
    EXPECT_EQ(progress.fraction(), 0.0);
    progress.advance(3);
    EXPECT_EQ(progress.fraction(), 0.0) << "no total yet";
    progress.setTotal(4);
    EXPECT_DOUBLE_EQ(progress.fraction(), 0.75);
    // 3 + 5 = 8 of 4 is capped at 1.
    progress.advance(5);
    EXPECT_EQ(progress.fraction(), 1.0);
}

TEST(WorkProgress, AnExportGrowsBandByBandToItsTotalWhenTheFileIsWritten)
{
    QTemporaryDir dir;
    const LayerList layers{noiseLayer(1, 1400, 1000)};
    for (const char *name : {"big.png", "big.jpg"}) {
        SCOPED_TRACE(name);
        Watched watched(WorkKind::exportPicture);
        const QString written = exportDocumentTo(std::nullopt, layers, QSizeF(1400, 1000),
                                                 dir.filePath(QString::fromLatin1(name)), &watched.progress);
        EXPECT_EQ(watched.progress.total(), 2 * 1000 + 1) << "rendered rows, encoded rows, the write";
        // The rendering, at least two bands and the write.
        expectGrewToTotalOnce(watched, 4);
        EXPECT_EQ(decodeFile(written).size(), QSize(1400, 1000));
    }
}

TEST(WorkProgress, AFailedExportNeverReachesItsTotal)
{
    QTemporaryDir dir;
    Watched watched(WorkKind::exportPicture);
    EXPECT_ANY_THROW(exportDocumentTo(std::nullopt, {noiseLayer(1, 300, 300)}, QSizeF(300, 300),
                                      dir.filePath(QStringLiteral("missing/folder/out.png")), &watched.progress));
    // Being strict, this also needs a total above zero: 0 of 0 would fail.
    EXPECT_LT(watched.progress.done(), watched.progress.total());
}

TEST(WorkProgress, AProjectSaveGrowsLayerByLayerToItsTotalWhenTheFileIsWritten)
{
    QTemporaryDir dir;
    Document document;
    document.docSize = QSizeF(900, 700);
    for (int id = 1; id <= 3; ++id)
        document.layers.push_back(noiseLayer(id, 900, 700));
    Watched watched(WorkKind::saveProject);
    writeProjectFile(document, dir.filePath(QStringLiteral("work.ora")), nullptr, MergedPicture::full, nullptr,
                     nullptr, nullptr, &watched.progress);
    // The merged picture rendered and encoded, each layer's picture, the archive: one step each.
    expectGrewToTotalOnce(watched, 2 + 3 + 1);
    // Six distinct positive counts ending at a total of 6 can only be 1 to 6, so each step adds
    // exactly one.
    EXPECT_EQ(qint64(watched.seen.size()), watched.progress.total());
}
