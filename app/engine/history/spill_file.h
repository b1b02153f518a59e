#pragma once
// Where the history's oldest tiles go when its memory budget is spent: a file in the temporary
// folder that has no name (so no other program can reach it, and it goes with the process, even
// a killed one). Named spill files were kept by earlier versions; those whose process ended are
// removed at the next start.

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

// "orvel-lumetra-history-<pid>.tiles", the name earlier versions gave their spill file.
QString spillFileName(qint64 pid);
// A new unnamed spill file in folder; null when folder is not an existing absolute folder or
// cannot be written (the tiles then stay in memory). Never opens a path that exists already.
std::unique_ptr<SpillFile> openSpillFile(const QString &folder);
// Removes the spill files in folder whose process has ended (their lock is free) and returns how
// many. A running process keeps its file locked, whatever its id has become since.
int removeStaleSpillFiles(const QString &folder);

} // namespace lumetra
