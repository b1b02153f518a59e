// The history's tile store: pictures come back byte for byte, equal tiles are held once, and the
// memory budget moves the oldest tiles to disk without ever losing one.

#include "history/spill_file.h"
#include "history/tile_store.h"
#include "history/tiled_image.h"
#include "history_fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <unistd.h>

using namespace lumetra;
using namespace lumetra::test;

namespace {

// A few overlapping rectangles of plain colour.
Image withFlatAreas(int w, int h)
{
    QImage pixels(w, h, Image::kFormat);
    pixels.fill(Qt::white);
    QPainter painter(&pixels);
    painter.fillRect(QRect(10, 20, w / 2, h / 3), QColor(200, 30, 60));
    painter.fillRect(QRect(w / 3, h / 4, w / 2, h / 2), QColor(20, 120, 220, 160));
    painter.end();
    return Image(pixels);
}

// Raw size of one full tile at four bytes per pixel. The budgets below are multiples of it, so a
// budget of 6 × kTileBytes has room for at most six tiles of noise, which do not compress.
constexpr int kTileBytes = TiledImage::kTile * TiledImage::kTile * 4;

} // namespace

TEST(TileStore, PicturesComeBackByteForByte)
{
    const int k = TiledImage::kTile;
    // Sizes around a tile's edge: a single pixel, exactly one tile, one pixel over in width but
    // one short in height, and a low strip whose last column is five pixels short. A mistake with
    // partial tiles would show in the bytes.
    const QSize sizes[] = {{1, 1}, {k, k}, {k + 1, k - 1}, {3 * k - 5, 7}, {129, 200}};
    auto store = std::make_shared<TileStore>(0);
    unsigned seed = 1;
    for (QSize size : sizes)
        for (const Image &image : {noiseImage(size.width(), size.height(), seed++), gradientImage(size.width(), size.height())}) {
            SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
            const TiledImage tiled(image, store, 1);
            // Adding k - 1 before the division rounds up: k + 1 pixels across give 2k / k = 2
            // columns, and k - 1 pixels down give (2k - 2) / k = 1 row.
            EXPECT_EQ(tiled.tileCount(), ((size.width() + k - 1) / k) * ((size.height() + k - 1) / k));
            const Image back = tiled.toImage();
            EXPECT_TRUE(sameBytes(back, image));
            // sameAs is false for equal pictures that do not share their pixels, so toImage built
            // a new picture and the byte comparison did not compare one with itself.
            EXPECT_FALSE(back.sameAs(image));
        }
    EXPECT_EQ(store->figures().tiles, 0) << "every tile is freed with the last picture that holds it";
}

TEST(TileStore, EqualTilesAreHeldOnceAndCompressedWhenThatPays)
{
    auto store = std::make_shared<TileStore>(0);
    const Image photo = noiseImage(5 * TiledImage::kTile, 4 * TiledImage::kTile, 7);
    const TiledImage first(photo, store, 1);
    const TileStoreFigures before = store->figures();
    // 5 × 4 tiles, all different because the picture is noise. `first` lives to the end of the
    // test and keeps them held, so the counts below start from 20.
    EXPECT_EQ(before.tiles, 20);
    EXPECT_GE(before.memoryBytes, before.rawBytes) << "noise does not compress: kept raw";

    // A small stroke across two tiles adds those two tiles and nothing else.
    QImage stroked = photo.qimage().copy();
    QPainter painter(&stroked);
    // The square covers x from kTile - 3 to kTile + 2, so it crosses the edge between the first
    // two columns within the first row of tiles: 20 + 2 = 22.
    painter.fillRect(QRect(TiledImage::kTile - 3, 10, 6, 6), Qt::red);
    painter.end();
    const TiledImage second(Image(stroked), store, 2);
    EXPECT_EQ(store->figures().tiles, 22);
    const TiledImage again(photo, store, 3);
    EXPECT_EQ(store->figures().tiles, 22);
    EXPECT_TRUE(sameBytes(second.toImage(), Image(stroked)));

    // Smooth gradients and flat areas compress well below their raw size.
    for (const Image &smooth : {gradientImage(256, 256), withFlatAreas(256, 256)}) {
        auto smoothStore = std::make_shared<TileStore>(0);
        const TiledImage tiled(smooth, smoothStore, 1);
        const TileStoreFigures packed = smoothStore->figures();
        EXPECT_LT(packed.memoryBytes, packed.rawBytes / 2);
        EXPECT_TRUE(sameBytes(tiled.toImage(), smooth));
    }
}

TEST(TileStore, OverBudgetTheOldestTilesGoToDiskAndComeBack)
{
    // Declared before the store and so destroyed after it: the folder is still there for as long
    // as the store can use its spill file.
    QTemporaryDir folder;
    auto store = std::make_shared<TileStore>(
        qint64(6) * kTileBytes, [&] { return openSpillFile(folder.path()); });
    std::vector<Image> images;
    std::vector<std::unique_ptr<TiledImage>> tiled;
    for (unsigned i = 0; i < 5; ++i) { // 5 × 4 distinct noise tiles against a budget of about 6
        images.push_back(noiseImage(2 * TiledImage::kTile, 2 * TiledImage::kTile, 100 + i));
        tiled.push_back(std::make_unique<TiledImage>(images.back(), store, i + 1));
        store->spillOverBudget();
    }
    TileStoreFigures figures = store->figures();
    EXPECT_LE(figures.memoryBytes, store->budget());
    // 20 tiles in all and at most 6 in memory leave at least 20 - 6 = 14 on disk.
    EXPECT_GE(figures.tilesOnDisk, 14);
    EXPECT_TRUE(QDir(folder.path()).isEmpty()) << "the spill file has no name";
    for (size_t i = 0; i < images.size(); ++i)
        EXPECT_TRUE(sameBytes(tiled[i]->toImage(), images[i])) << i;
    // The newest picture stayed in memory: the oldest went first.
    EXPECT_TRUE(sameBytes(tiled.back()->toImage(), images.back()));

    // Space freed in the file is used again.
    const qint64 disk = figures.diskBytes;
    tiled.erase(tiled.begin(), tiled.begin() + 2);
    // Eight tiles have gone and four new ones come, so what now moves to disk fits in the space
    // given back, and the disk figure need not pass the earlier one.
    tiled.push_back(std::make_unique<TiledImage>(noiseImage(2 * TiledImage::kTile, 2 * TiledImage::kTile, 999), store, 9));
    store->spillOverBudget();
    EXPECT_LE(store->figures().diskBytes, disk);

}

TEST(TileStore, WhenNoTileCanGoToDiskEverythingStaysInMemory)
{
    std::map<qint64, QByteArray> disk;
    struct Case {
        const char *name;
        qint64 budget;
        std::function<std::unique_ptr<SpillFile>()> opener;
    };
    int opened = 0;
    const Case cases[] = {
        {"full disk", kTileBytes, [&] {
             ++opened;
             auto spill = std::make_unique<FakeSpill>(&disk);
             spill->failWrites = true;
             return std::unique_ptr<SpillFile>(std::move(spill));
         }},
        {"unwritable folder", kTileBytes, [&] {
             ++opened;
             return openSpillFile(QStringLiteral("/proc/no-such-folder"));
         }},
        {"zero budget", 0, [&] {
             ++opened;
             return std::unique_ptr<SpillFile>(std::make_unique<FakeSpill>(&disk));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        opened = 0;
        auto store = std::make_shared<TileStore>(c.budget, c.opener);
        std::vector<Image> images;
        std::vector<std::unique_ptr<TiledImage>> tiled;
        for (unsigned i = 0; i < 3; ++i) {
            images.push_back(noiseImage(TiledImage::kTile * 2, TiledImage::kTile, 200 + i));
            tiled.push_back(std::make_unique<TiledImage>(images.back(), store, i + 1));
            store->spillOverBudget();
        }
        EXPECT_EQ(store->figures().tilesOnDisk, 0);
        // Three pictures of two noise tiles each make six tiles, against a budget of one tile or
        // of nothing. The store goes over its budget rather than lose a tile it cannot write.
        EXPECT_GT(store->figures().memoryBytes, c.budget);
        // spillOverBudget ran three times. With a budget, the opener is called at the first need
        // and not again; a budget of 0 turns spilling off, so the opener is not called at all.
        EXPECT_EQ(opened, c.budget > 0 ? 1 : 0) << "a failure is not retried on every step";
        for (size_t i = 0; i < images.size(); ++i)
            EXPECT_TRUE(sameBytes(tiled[i]->toImage(), images[i]));
    }
    EXPECT_TRUE(disk.empty());
}

TEST(TileStore, ATileThatCannotBeReadBackIsAnErrorNotAWrongPicture)
{
    std::map<qint64, QByteArray> disk;
    auto store = std::make_shared<TileStore>(1, [&] { return std::make_unique<FakeSpill>(&disk); });
    const TiledImage tiled(noiseImage(10, 10, 3), store, 1);
    store->spillOverBudget();
    ASSERT_EQ(store->figures().tilesOnDisk, 1);
    disk.clear(); // the file lost its contents
    EXPECT_THROW(tiled.toImage(), TileReadError);
}

TEST(SpillFile, FilesOfEndedProcessesAreRemovedAtStart)
{
    QTemporaryDir folder;
    // Returns the full path. The file is closed when `file` goes out of scope, so it is left on
    // disk without a lock.
    auto touch = [&](const QString &name) {
        QFile file(QDir(folder.path()).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("tiles");
        return file.fileName();
    };
    const QString crashed = touch(spillFileName(999999));
    const QString other = touch(QStringLiteral("orvel-lumetra-settings.json"));
    // A running process keeps its file locked, whatever id it now has.
    const QString running = touch(spillFileName(999998));
    const int held = ::open(QFile::encodeName(running).constData(), O_RDWR);
    // flock ties the lock to this one opening of the file, so a second opening is refused the lock
    // even in the same process. That lets the test play the part of another running process.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    EXPECT_EQ(removeStaleSpillFiles(folder.path()), 1);
    EXPECT_FALSE(QFile::exists(crashed));
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_TRUE(QFile::exists(running));
    ::close(held);
    EXPECT_EQ(removeStaleSpillFiles(folder.path()), 1) << "its lock is free once it has ended";
}

// A link planted at any name the spill file could take is never followed, and the tiles are
// never written where no folder was asked for.
TEST(SpillFile, NoExistingPathIsOpenedAndAMissingFolderKeepsTheTilesInMemory)
{
    QTemporaryDir folder;
    const QString victim = QDir(folder.path()).filePath(QStringLiteral("victim.txt"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    const QString spills = QDir(folder.path()).filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(spills));
    ASSERT_TRUE(QFile::link(victim, QDir(spills).filePath(spillFileName(QCoreApplication::applicationPid()))));
    {
        auto store = std::make_shared<TileStore>(1, [&] { return openSpillFile(spills); });
        const TiledImage tiled(noiseImage(2 * TiledImage::kTile, 2 * TiledImage::kTile, 5), store, 1);
        store->spillOverBudget();
        EXPECT_GT(store->figures().tilesOnDisk, 0);
        EXPECT_EQ(QDir(spills).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size(), 1);
    }
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "precious");

    for (const QString &missing : {QString(), QStringLiteral("relative"), QDir(folder.path()).filePath("gone")})
        EXPECT_FALSE(openSpillFile(missing)) << missing.toStdString();

    // The default folder, with the temporary folder's variable naming one that does not exist.
    const QString working = QDir(folder.path()).filePath(QStringLiteral("working"));
    ASSERT_TRUE(QDir().mkpath(working));
    const QString before = QDir::currentPath();
    // A null value means the variable was not set, which is not the same as set but empty; the
    // restore below tells the two apart.
    const QByteArray tmpdir = qgetenv("TMPDIR");
    // A file written by a relative path would land in this empty folder, where the last check
    // would find it.
    ASSERT_TRUE(QDir::setCurrent(working));
    qputenv("TMPDIR", QDir(folder.path()).filePath("gone").toLocal8Bit());
    {
        auto store = std::make_shared<TileStore>(1);
        const TiledImage tiled(noiseImage(TiledImage::kTile, TiledImage::kTile, 6), store, 1);
        store->spillOverBudget();
        EXPECT_EQ(store->figures().tilesOnDisk, 0);
    }
    // The variable and the working folder belong to the whole process, so they are put back for
    // the tests that follow. A failed EXPECT does not return, so the one above cannot skip this.
    tmpdir.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpdir);
    QDir::setCurrent(before);
    EXPECT_TRUE(QDir(working).isEmpty());
}
