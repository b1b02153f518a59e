#include "../project/ora_fixtures.h"
#include "codecs/image_decoder.h"
#include "files/file_thumbnail.h"
#include "project/project_error.h"
#include "support/non_regular_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumetra;
using namespace lumetra::test;

namespace {

const QString kData = QStringLiteral(LUMETRA_TEST_DATA);

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A 40 × 30 project whose one layer is red; the stored thumbnail and merged picture are given.
QByteArray redProject(const QByteArray &thumbnail, const QByteArray &merged)
{
    ZipEntries entries = oraEntries("<layer name=\"red\" src=\"data/red.png\"/>", 40, 30);
    entries.push_back({QStringLiteral("data/red.png"), solidPng(40, 30, Qt::red)});
    if (!thumbnail.isNull())
        entries.push_back({QStringLiteral("Thumbnails/thumbnail.png"), thumbnail});
    if (!merged.isNull())
        entries.push_back({QStringLiteral("mergedimage.png"), merged});
    return zipOf(entries);
}

} // namespace

// Which picture of a project the thumbnail comes from: the stored thumbnail when it is large
// enough, else the merged picture, else the layers drawn; the file's content tells a project,
// not its name.
TEST(FileThumbnail, ProjectsUseTheirLargestCheapPicture)
{
    const QByteArray green = solidPng(32, 24, Qt::green), blue = solidPng(40, 30, Qt::blue);
    struct Case {
        const char *name;
        QByteArray bytes;
        int side;
        QSize size;
        QColor color;
    };
    const Case cases[] = {
        {"stored thumbnail large enough", redProject(green, blue), 16, {16, 12}, Qt::green},
        {"stored thumbnail too small", redProject(green, blue), 36, {36, 27}, Qt::blue},
        {"no stored thumbnail", redProject({}, blue), 20, {20, 15}, Qt::blue},
        {"damaged stored thumbnail", redProject("not a picture", blue), 16, {16, 12}, Qt::blue},
        {"neither: the layers drawn", redProject({}, {}), 20, {20, 15}, Qt::red},
        {"never enlarged", redProject({}, blue), 400, {40, 30}, Qt::blue},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("project.png")); // named like a picture
        writeBytes(path, c.bytes);
        const Image thumbnail = fileThumbnail(path, c.side);
        EXPECT_EQ(thumbnail.size(), c.size);
        EXPECT_EQ(thumbnail.qimage().pixelColor(c.size.width() / 2, c.size.height() / 2).rgb(), c.color.rgb());
    }
}

TEST(FileThumbnail, PicturesAreFittedInsideTheSize)
{
    const QSize whole = QImage(kData + "/sample.jpg").size();
    ASSERT_GT(whole.width(), 20);
    const Image small = fileThumbnail(kData + "/sample.jpg", 20);
    EXPECT_EQ(std::max(small.width(), small.height()), 20);
    EXPECT_EQ(fileThumbnail(kData + "/sample.webp", 100000).size(), QImage(kData + "/sample.webp").size());
}

// Hostile files meet the limits of opening: nothing larger than we open is decoded, damaged
// archives and pictures are refused with a reason.
TEST(FileThumbnail, HostileFilesAreRefused)
{
    const QByteArray huge = fileBytes(kData + "/huge_header.png");
    ASSERT_FALSE(huge.isEmpty());
    QByteArray cut = redProject({}, solidPng(40, 30, Qt::blue));
    cut.chop(30); // the central directory's end is gone
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *reason;
    };
    const Case cases[] = {
        {"merged picture announcing a huge size", redProject({}, huge), "too large"},
        {"damaged archive", cut, "zip"},
        {"a layer beyond the limits, nothing merged", fileBytes(kData + "/hostile/layer_100000.ora"), "too large"},
        {"a picture announcing a huge size", huge, "too large"},
        {"neither a picture nor a project", "hello", "not a picture"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("hostile.ora"));
        writeBytes(path, c.bytes);
        try {
            fileThumbnail(path, 256);
            ADD_FAILURE() << "accepted";
        } catch (const std::exception &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QLatin1String(c.reason))) << error.what();
        }
    }
    EXPECT_THROW(fileThumbnail(QStringLiteral("/dev/zero"), 256), DecodeError);
#ifdef Q_OS_UNIX
    const QString fifo = dir.filePath(QStringLiteral("fifo.ora"));
    ASSERT_TRUE(makeFifo(fifo));
    expectNoBlockOnFifo(fifo, [&] { EXPECT_THROW(fileThumbnail(fifo, 256), DecodeError); });
#endif
}
