/*
 * Checks what may be read as a file: a regular one, reached directly or through a link, and no
 * larger than the caller's bound. The same unsuitable paths go to the plain reader, the picture
 * decoder and the document reader, each of which reports them with its own error type. Settings
 * differ: they raise nothing and keep their defaults.
 */
#include "files/document_json.h"
#include "files/file_read.h"
#include "codecs/image_decoder.h"
#include "settings/settings.h"
#include "support/non_regular_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumetra;

#ifdef Q_OS_UNIX
// A device that never ends, a FIFO that blocks and a folder: each refused before it is opened, by
// every reader of files, with a message naming the path.
TEST(FileRead, PathsThatAreNotRegularFilesAreRefusedAtOnce)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.png");
    ASSERT_TRUE(test::makeFifo(fifo));
    for (const QString &path : {QStringLiteral("/dev/zero"), QStringLiteral("/dev/urandom"), fifo, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        test::expectNoBlockOnFifo(fifo, [&] {
            try {
                readRegularFile(path, 1 << 20);
                // Records the failure without leaving the lambda, so the two readers below are
                // still tried.
                ADD_FAILURE() << "read";
            } catch (const FileReadError &error) {
                // The text matters as well as the type: an endless device could also be refused
                // for passing the bound, but only after being read.
                EXPECT_NE(std::string(error.what()).find(path.toStdString() + ": not a regular file"), std::string::npos)
                    << error.what();
            }
            EXPECT_THROW(decodeFile(path), DecodeError);
            EXPECT_THROW(readDocumentFile(path), DocumentFormatError);
        });
    }
}

TEST(FileRead, SettingsInAFifoKeepTheDefaults)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("settings.json");
    ASSERT_TRUE(test::makeFifo(fifo));
    Settings settings(fifo, QStringLiteral("fr_FR"));
    test::expectNoBlockOnFifo(fifo, [&] { settings.load(); });
    // The system locale "fr_FR" is reduced to its language, and loading leaves it alone.
    EXPECT_EQ(settings.lang, QStringLiteral("fr"));
    SettingsUpdate light;
    light.dark = false;
    test::expectNoBlockOnFifo(fifo, [&] { settings.update(light); });
    // Writing a new file and renaming it over the path would not block, yet would leave a regular
    // file here.
    EXPECT_TRUE(test::isFifo(fifo)) << "saving replaced the FIFO";
}
#endif

TEST(FileRead, FilesBeyondTheBoundAreRefusedAndSymbolicLinksFollowed)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("a.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0123456789");
    file.close();
    // The bound is inclusive: ten bytes pass with 10 and are refused with 9.
    EXPECT_EQ(readRegularFile(file.fileName(), 10), QByteArray("0123456789"));
    EXPECT_THROW(readRegularFile(file.fileName(), 9), FileReadError);
    EXPECT_THROW(readRegularFile(dir.filePath("missing"), 9), FileReadError);
    ASSERT_TRUE(QFile::link(file.fileName(), dir.filePath("link.txt")));
    EXPECT_EQ(readRegularFile(dir.filePath("link.txt"), 10), QByteArray("0123456789"));

    // Read into pooled memory: the same bytes, the same refusals.
    PixelMemory memory;
    EXPECT_EQ(readRegularFile(file.fileName(), 10, memory), QByteArray("0123456789"));
    EXPECT_THROW(readRegularFile(file.fileName(), 9, memory), FileReadError);
    EXPECT_THROW(readRegularFile(dir.path(), 100, memory), FileReadError);
}
