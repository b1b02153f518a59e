#include "files/file_read.h"

#include "support/pixel_memory.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace lumetra {

namespace {
[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw FileReadError(QStringLiteral("cannot read %1: %2").arg(path, reason).toStdString());
}
} // namespace

namespace {

// Opens the regular file at path, no larger than maxBytes; its size in `size`.
void openRegular(QFile &file, const QString &path, qint64 maxBytes, qint64 &size)
{
    // Judged before opening: opening a FIFO blocks until someone writes to it.
    const QFileInfo info(path);
    if (!info.exists())
        fail(path, QStringLiteral("no such file"));
    if (!info.isFile())
        fail(path, QStringLiteral("not a regular file"));
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        fail(path, file.errorString());
    size = file.size();
    if (size > maxBytes)
        fail(path, QStringLiteral("larger than %1 bytes").arg(maxBytes));
}

// Reads the file's `size` bytes into `into`; how many there were.
qint64 readAll(QFile &file, const QString &path, char *into, qint64 size)
{
    const qint64 got = size > 0 ? file.read(into, size) : 0;
    if (got < 0)
        fail(path, file.errorString());
    // A file that grows while we read it is not read past the size it had.
    char more = 0;
    if (got == size && file.read(&more, 1) > 0)
        fail(path, QStringLiteral("the file changed while it was read"));
    return got;
}

} // namespace

QByteArray readRegularFile(const QString &path, qint64 maxBytes)
{
    QFile file;
    qint64 size = 0;
    openRegular(file, path, maxBytes, size);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    adviseHugePages(bytes.data(), size_t(bytes.size())); // a big photo faults in once per 2 MB
    bytes.truncate(qsizetype(readAll(file, path, bytes.data(), size)));
    return bytes;
}

QByteArray readRegularFile(const QString &path, qint64 maxBytes, PixelMemory &memory)
{
    QFile file;
    qint64 size = 0;
    openRegular(file, path, maxBytes, size);
    memory = PixelMemory(size_t(std::max<qint64>(size, 1)));
    auto *into = static_cast<char *>(memory.data());
    return QByteArray::fromRawData(into, qsizetype(readAll(file, path, into, size)));
}

} // namespace lumetra
