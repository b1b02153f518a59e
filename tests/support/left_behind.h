#pragma once
// Recovery files as a run that is gone leaves them: the file and a lock naming an ended process.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace lumetra::test {

// The number of a process that has ended.
inline qint64 deadPid()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    process.waitForFinished();
    return process.processId() > 0 ? process.processId() : 999999;
}

inline void writeDeadLock(const QString &lockPath)
{
    QFile lock(lockPath);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(deadPid()) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' +
               QSysInfo::machineHostName().toUtf8() + '\n');
}

// "recovery-<stem>.ora" in folder holding content, with a dead lock when deadLock; returns its path.
inline QString leaveRecoveryFile(const QString &folder, const QString &stem, const QByteArray &content, bool deadLock = true)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("recovery-") + stem + QStringLiteral(".ora"));
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(content);
    if (deadLock)
        writeDeadLock(QDir(folder).filePath(QStringLiteral("recovery-") + stem + QStringLiteral(".lock")));
    return path;
}

} // namespace lumetra::test
