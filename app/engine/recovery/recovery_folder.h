#pragma once
// The folder of recovery files, beside the settings. Each running program writes its own file,
// named after its process and start time, and holds a lock beside it for its whole run: two
// programs never write over each other's copy, and a start only offers the files of programs that
// are gone (their lock is free or stale), taking their lock while it decides what to do.

#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>

namespace lumetra {

// "recovery" in the folder of the settings file.
QString recoveryFolderBeside(const QString &settingsFile);

// The recovery file of a program that is gone, locked by us until it is adopted, removed or set aside.
struct OrphanRecovery {
    QString path;
    std::shared_ptr<QLockFile> lock;
};

class RecoveryFolder {
public:
    static inline const QString kSuffix = QStringLiteral(".ora");

    explicit RecoveryFolder(QString folder);

    // Creates the folder and takes this run's lock; false when either fails (no autosave then).
    bool claim();
    // This run's recovery file.
    const QString &ownPath() const { return m_ownPath; }
    const QString &folder() const { return m_folder; }

    // The newest recovery file whose program is gone, or nullopt. Locks of gone programs that left
    // no file are cleared on the way.
    std::optional<OrphanRecovery> takeOrphan() const;

    // The orphan becomes this run's recovery file (its content stays on disk until the next write).
    bool adopt(OrphanRecovery &orphan) const;
    void remove(OrphanRecovery &orphan) const;
    // Kept as "<name>.bad" for whoever wants to look at it; never offered again.
    void setAside(OrphanRecovery &orphan) const;

private:
    QString m_folder;
    QString m_ownPath;
    std::unique_ptr<QLockFile> m_lock;
};

// Removes a recovery file; false when it is still there.
bool removeRecoveryEntry(const QString &path);

} // namespace lumetra
