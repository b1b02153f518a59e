#include "history/spill_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>

#include <mutex>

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

// Files still open when the program exits without ending its history are removed by this
// registry's destructor, which runs at exit.
class OpenFiles {
public:
    static OpenFiles &instance()
    {
        static OpenFiles files;
        return files;
    }
    void add(const QString &path)
    {
        std::lock_guard lock(m_mutex);
        m_paths.insert(path);
    }
    void remove(const QString &path)
    {
        std::lock_guard lock(m_mutex);
        m_paths.remove(path);
    }
    ~OpenFiles()
    {
        for (const QString &path : std::as_const(m_paths))
            QFile::remove(path);
    }

private:
    std::mutex m_mutex;
    QSet<QString> m_paths;
};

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

class FileSpill : public SpillFile {
public:
    FileSpill(int fd, QString path) : m_fd(fd), m_path(std::move(path)) { OpenFiles::instance().add(m_path); }
    ~FileSpill() override
    {
        ::unlink(QFile::encodeName(m_path).constData());
        ::close(m_fd);
        OpenFiles::instance().remove(m_path);
    }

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
    QString m_path;
};
#endif

} // namespace

QString spillFileName(qint64 pid) { return kPrefix + QString::number(pid) + kSuffix; }

#ifdef Q_OS_UNIX
std::unique_ptr<SpillFile> openSpillFile(const QString &folder)
{
    const QString path = QDir(folder).filePath(spillFileName(QCoreApplication::applicationPid()));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FileSpill>(fd, path);
}

int removeStaleSpillFiles(const QString &folder)
{
    const QString own = spillFileName(QCoreApplication::applicationPid());
    const QStringList names = QDir(folder).entryList({kPrefix + QLatin1Char('*') + kSuffix}, QDir::Files);
    int removed = 0;
    for (const QString &name : names) {
        if (name == own)
            continue;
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
