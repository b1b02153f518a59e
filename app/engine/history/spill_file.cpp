#include "history/spill_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace lumetra {

namespace {

const QString kPrefix = QStringLiteral("orvel-lumetra-history-");
const QString kSuffix = QStringLiteral(".tiles");

#ifdef Q_OS_UNIX
// All `size` bytes at `offset` through pread or pwrite, which may move fewer at a time or be
// interrupted; false on an error or an end of file.
template <typename Io, typename Bytes>
bool whole(Io io, int fd, Bytes *bytes, qint64 offset, qint64 size)
{
    while (size > 0) {
        const ssize_t n = io(fd, bytes, size_t(size), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        offset += n;
        size -= n;
    }
    return true;
}

// The file has no name: nothing else can open it, and it is gone with its descriptor, even when
// the process is killed.
class FileSpill : public SpillFile {
public:
    explicit FileSpill(int fd) : m_fd(fd) {}
    ~FileSpill() override { ::close(m_fd); }

    bool write(qint64 offset, const char *data, qint64 size) override
    {
        return whole(::pwrite, m_fd, data, offset, size);
    }

    bool read(qint64 offset, char *out, qint64 size) const override
    {
        return whole(::pread, m_fd, out, offset, size);
    }

private:
    int m_fd;
};

// A file of this process's own in folder: unnamed from the start where the file system allows
// it; elsewhere made under a new random name (never an existing path, never through a link) and
// unnamed at once.
int openUnnamedFile(const QString &folder)
{
    const QByteArray where = QFile::encodeName(folder);
#ifdef O_TMPFILE
    const int unnamed = ::open(where.constData(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
    if (unnamed >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return unnamed;
#endif
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = kPrefix + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
                             QString::number(QRandomGenerator::system()->generate64(), 36) + kSuffix;
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::unlink(path.constData());
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}
#endif

} // namespace

QString spillFileName(qint64 pid) { return kPrefix + QString::number(pid) + kSuffix; }

#ifdef Q_OS_UNIX
std::unique_ptr<SpillFile> openSpillFile(const QString &folder)
{
    // An empty or relative folder (the temporary folder's variable naming one that does not
    // exist) would put the tiles in the working folder: they stay in memory instead.
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isAbsolute() || !info.isDir())
        return nullptr;
    const int fd = openUnnamedFile(folder);
    if (fd < 0)
        return nullptr;
    return std::make_unique<FileSpill>(fd);
}

int removeStaleSpillFiles(const QString &folder)
{
    const QStringList names =
        QDir(folder).entryList({kPrefix + QLatin1Char('*') + kSuffix}, QDir::Files | QDir::NoSymLinks);
    int removed = 0;
    for (const QString &name : names) {
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // The lock is free only when no running process holds the file.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

#else
// Elsewhere the history stays in memory until this file has a layer of its own for that system.
std::unique_ptr<SpillFile> openSpillFile(const QString &) { return nullptr; }
int removeStaleSpillFiles(const QString &) { return 0; }
#endif

} // namespace lumetra
