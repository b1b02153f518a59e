#include "services/file_read.h"

#include "support/pixel_memory.h"

#include <QFile>
#include <QFileInfo>

namespace lumetra {

namespace {
[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw FileReadError(QStringLiteral("cannot read %1: %2").arg(path, reason).toStdString());
}
} // namespace

QByteArray readRegularFile(const QString &path, qint64 maxBytes)
{
    // Judged before opening: opening a FIFO blocks until someone writes to it.
    const QFileInfo info(path);
    if (!info.exists())
        fail(path, QStringLiteral("no such file"));
    if (!info.isFile())
        fail(path, QStringLiteral("not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        fail(path, file.errorString());
    const qint64 size = file.size();
    if (size > maxBytes)
        fail(path, QStringLiteral("larger than %1 bytes").arg(maxBytes));
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    adviseHugePages(bytes.data(), size_t(bytes.size())); // a big photo faults in once per 2 MB
    const qint64 got = size > 0 ? file.read(bytes.data(), size) : 0;
    if (got < 0)
        fail(path, file.errorString());
    bytes.truncate(qsizetype(got));
    // A file that grows while we read it is not read past the size it had.
    char more = 0;
    if (got == size && file.read(&more, 1) > 0)
        fail(path, QStringLiteral("the file changed while it was read"));
    return bytes;
}

} // namespace lumetra
