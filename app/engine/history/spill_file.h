#pragma once
// Where the history's oldest tiles go when its memory budget is spent: a file in the temporary
// folder named after the process. It is removed when the history ends or the program exits, and
// a file left by a process that crashed is removed at the next start.

#include <QString>
#include <memory>

namespace lumetra {

class SpillFile {
public:
    virtual ~SpillFile() = default;
    // False when the bytes could not all be written (a full disk): the caller keeps them.
    virtual bool write(qint64 offset, const char *data, qint64 size) = 0;
    virtual bool read(qint64 offset, char *out, qint64 size) const = 0;
};

// "orvel-lumetra-history-<pid>.tiles"
QString spillFileName(qint64 pid);
// A new spill file of this process in folder, locked for as long as it is open; null when the
// folder cannot be written.
std::unique_ptr<SpillFile> openSpillFile(const QString &folder);
// Removes the spill files in folder whose process has ended (their lock is free) and returns how
// many. A running process keeps its file locked, whatever its id has become since.
int removeStaleSpillFiles(const QString &folder);

} // namespace lumetra
