#include "recovery/recovery_folder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace lumetra {

namespace {

const QString kPrefix = QStringLiteral("recovery-");

QString lockPathOf(const QString &entryPath)
{
    QString base = entryPath;
    base.chop(RecoveryFolder::kSuffix.size());
    return base + QStringLiteral(".lock");
}

// Holds the lock when its owner is gone. A lock that names our own process was left by an earlier
// process that had the same number (we never lock another run's name), so it is stale too.
std::shared_ptr<QLockFile> lockIfOwnerGone(const QString &lockPath)
{
    auto lock = std::make_shared<QLockFile>(lockPath);
    lock->setStaleLockTime(0); // a live owner keeps its lock however old it is
    qint64 pid = 0;
    QString host, app;
    if (lock->getLockInfo(&pid, &host, &app) && pid == QCoreApplication::applicationPid())
        lock->removeStaleLockFile();
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

} // namespace

QString recoveryFolderBeside(const QString &settingsFile)
{
    return QFileInfo(settingsFile).absoluteDir().filePath(QStringLiteral("recovery"));
}

bool removeRecoveryEntry(const QString &path)
{
    QFile::remove(path);
    return !QFileInfo::exists(path);
}

RecoveryFolder::RecoveryFolder(QString folder) : m_folder(std::move(folder))
{
    const QString name = kPrefix + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
                         QString::number(QDateTime::currentMSecsSinceEpoch()) + kSuffix;
    m_ownPath = QDir(m_folder).filePath(name);
}

bool RecoveryFolder::claim()
{
    if (!QDir().mkpath(m_folder))
        return false;
    m_lock = std::make_unique<QLockFile>(lockPathOf(m_ownPath));
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    m_lock.reset();
    return false;
}

std::optional<OrphanRecovery> RecoveryFolder::takeOrphan() const
{
    const QDir dir(m_folder);
    // Locks whose program is gone and which left no file (it died before its first write).
    for (const QString &name : dir.entryList({kPrefix + QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden)) {
        const QString lockPath = dir.filePath(name);
        QString entry = lockPath;
        entry.chop(5);
        entry += kSuffix;
        if (lockPath != lockPathOf(m_ownPath) && !QFileInfo::exists(entry))
            if (auto lock = lockIfOwnerGone(lockPath))
                lock->unlock();
    }
    // Newest first: the work most likely to be wanted.
    const QFileInfoList entries = dir.entryInfoList({kPrefix + QStringLiteral("*") + kSuffix},
                                                    QDir::Files, QDir::Time);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (path == QFileInfo(m_ownPath).absoluteFilePath())
            continue;
        if (auto lock = lockIfOwnerGone(lockPathOf(path)))
            return OrphanRecovery{path, lock};
    }
    return std::nullopt;
}

bool RecoveryFolder::adopt(OrphanRecovery &orphan) const
{
    removeRecoveryEntry(m_ownPath);
    const bool moved = QDir().rename(orphan.path, m_ownPath);
    if (moved)
        orphan.lock->unlock();
    return moved;
}

void RecoveryFolder::remove(OrphanRecovery &orphan) const
{
    if (removeRecoveryEntry(orphan.path))
        orphan.lock->unlock();
}

void RecoveryFolder::setAside(OrphanRecovery &orphan) const
{
    const QString aside = orphan.path + QStringLiteral(".bad");
    removeRecoveryEntry(aside);
    if (QDir().rename(orphan.path, aside))
        orphan.lock->unlock();
}

} // namespace lumetra
