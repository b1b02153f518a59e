// Which recovery files a start offers: those of programs that are gone, never a live one's or its
// own, the newest first; and what becomes of an offered file.

#include "recovery/recovery_folder.h"

#include "support/left_behind.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace lumetra {
namespace {

class RecoveryFolderTest : public ::testing::Test {
protected:
    // A recovery file left by another run; lock: "dead" (a lock naming an ended process), "live"
    // (held right now), or "none".
    QString leftBehind(const QString &stem, const QString &lock, const QByteArray &content = "work")
    {
        const QString path = test::leaveRecoveryFile(dir.path(), stem, content, lock == QLatin1String("dead"));
        if (lock == QLatin1String("live")) {
            liveLocks.push_back(std::make_unique<QLockFile>(dir.filePath(QStringLiteral("recovery-") + stem + QStringLiteral(".lock"))));
            EXPECT_TRUE(liveLocks.back()->tryLock(0));
        }
        return path;
    }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<QLockFile>> liveLocks;
};

TEST_F(RecoveryFolderTest, OffersOnlyFilesOfProgramsThatAreGoneNewestFirst)
{
    RecoveryFolder folder(dir.path());
    ASSERT_TRUE(folder.claim());
    QFile own(folder.ownPath());
    ASSERT_TRUE(own.open(QIODevice::WriteOnly)); // our own file is never an orphan
    own.close();
    leftBehind(QStringLiteral("1-1"), QStringLiteral("live"));
    EXPECT_FALSE(folder.takeOrphan()) << "a live program's file and our own are not offered";

    const QString older = leftBehind(QStringLiteral("2-2"), QStringLiteral("dead"));
    QThread::msleep(20);
    const QString newer = leftBehind(QStringLiteral("3-3"), QStringLiteral("none"));
    std::optional<OrphanRecovery> first = folder.takeOrphan();
    ASSERT_TRUE(first);
    EXPECT_EQ(QFileInfo(first->path), QFileInfo(newer));
    folder.remove(*first);
    EXPECT_FALSE(QFile::exists(newer));

    std::optional<OrphanRecovery> second = folder.takeOrphan();
    ASSERT_TRUE(second);
    EXPECT_EQ(QFileInfo(second->path), QFileInfo(older));
    // While one start holds it, another start is not offered it.
    RecoveryFolder otherStart(dir.path());
    EXPECT_FALSE(otherStart.takeOrphan());
}

TEST_F(RecoveryFolderTest, AdoptedFileBecomesOursAndSetAsideIsKeptButNotOfferedAgain)
{
    RecoveryFolder folder(dir.path());
    ASSERT_TRUE(folder.claim());
    leftBehind(QStringLiteral("4-4"), QStringLiteral("dead"), "restored");
    std::optional<OrphanRecovery> orphan = folder.takeOrphan();
    ASSERT_TRUE(orphan);
    ASSERT_TRUE(folder.adopt(*orphan));
    QFile adopted(folder.ownPath());
    ASSERT_TRUE(adopted.open(QIODevice::ReadOnly));
    EXPECT_EQ(adopted.readAll(), "restored");
    EXPECT_FALSE(folder.takeOrphan());

    const QString bad = leftBehind(QStringLiteral("5-5"), QStringLiteral("dead"), "garbage");
    orphan = folder.takeOrphan();
    ASSERT_TRUE(orphan);
    folder.setAside(*orphan);
    EXPECT_TRUE(QFile::exists(bad + QStringLiteral(".bad")));
    EXPECT_FALSE(folder.takeOrphan());
}

TEST_F(RecoveryFolderTest, LocksLeftWithoutAFileAreCleared)
{
    const QString lockPath = dir.filePath(QStringLiteral("recovery-6-6.lock"));
    test::writeDeadLock(lockPath);
    RecoveryFolder folder(dir.path());
    ASSERT_TRUE(folder.claim());
    EXPECT_FALSE(folder.takeOrphan());
    EXPECT_FALSE(QFile::exists(lockPath));
}

TEST_F(RecoveryFolderTest, FolderThatCannotBeMadeTurnsAutosaveOff)
{
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RecoveryFolder folder(dir.filePath(QStringLiteral("file/recovery")));
    EXPECT_FALSE(folder.claim());
}

} // namespace
} // namespace lumetra
