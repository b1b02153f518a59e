#include "files/atomic_write.h"
#include "codecs/image_encoder.h"
#include "support/non_regular_files.h"
#include "support/small_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#endif

using namespace lumetra;
using namespace lumetra::test;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The message of the WriteError that writing bytes to path throws, or empty when it succeeds.
std::string writeFailure(const QString &path, const QByteArray &bytes)
{
    try {
        writeFileAtomically(path, bytes);
        return {};
    } catch (const WriteError &error) {
        return error.what();
    }
}

#ifdef Q_OS_UNIX
// Lowers the file size limit of this process for its lifetime: the device refuses every byte past
// it (EFBIG), the way a full disk refuses them.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lowered = m_old;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

#endif

} // namespace

#ifdef Q_OS_UNIX
// Outputs smaller than any write buffer are the ones whose failure could hide in a final flush.
TEST(AtomicWrite, ADeviceThatRefusesBytesFailsTheWriteWithItsReasonAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.png");
    writeFileAtomically(path, "old content");
    for (const qsizetype size : {qsizetype(700), qsizetype(15000), qsizetype(64 * 1024)}) {
        SCOPED_TRACE(size);
        std::string failure;
        {
            FileSizeLimit limit(512);
            failure = writeFailure(path, QByteArray(size, 'n'));
        }
        EXPECT_NE(failure.find(std::strerror(EFBIG)), std::string::npos) << failure;
        EXPECT_NE(failure.find("keep.png"), std::string::npos) << failure;
        EXPECT_EQ(readFile(path), QByteArray("old content"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.png"});
    }
    EXPECT_THROW(writeFileAtomically(dir.filePath("missing/folder/x.png"), "x"), WriteError);
}

TEST(AtomicWrite, AFullDiskFailsTheWriteWithItsReasonAndKeepsTheOldFile)
{
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "this process may not mount a file system";
    const QString path = disk.filePath("keep.png");
    writeFileAtomically(path, "old content");
    disk.fill();
    for (const qsizetype size : {qsizetype(231), qsizetype(15014), qsizetype(100 * 1024)}) {
        SCOPED_TRACE(size);
        const std::string failure = writeFailure(path, QByteArray(size, 'n'));
        EXPECT_NE(failure.find(std::strerror(ENOSPC)), std::string::npos) << failure;
        EXPECT_EQ(readFile(path), QByteArray("old content"));
    }
}

// Renaming over a device or a FIFO would replace it with a regular file.
TEST(AtomicWrite, TargetsThatAreNotRegularFilesAreRefusedUntouched)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.png");
    ASSERT_TRUE(test::makeFifo(fifo));
    const std::string failure = writeFailure(fifo, "bytes");
    EXPECT_NE(failure.find("not a regular file"), std::string::npos) << failure;
    EXPECT_TRUE(test::isFifo(fifo));
    EXPECT_NE(writeFailure(dir.path(), "bytes").find("not a regular file"), std::string::npos);

    // A symbolic link to a regular file writes through to that file.
    const QString real = dir.filePath("real.png"), link = dir.filePath("link.png");
    writeFileAtomically(real, "old");
    ASSERT_TRUE(QFile::link(real, link));
    writeFileAtomically(link, "new");
    EXPECT_EQ(readFile(real), QByteArray("new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}
#endif
