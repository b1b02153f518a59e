#include "files/atomic_write.h"

#include "codecs/image_encoder.h"

#include <QFileInfo>
#include <QSaveFile>

#include <span>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace lumetra {

namespace {
[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw WriteError(QStringLiteral("could not write %1: %2").arg(path, reason).toStdString());
}

void writePieces(const QString &path, std::span<const QByteArrayView> pieces)
{
    // The temporary file would be renamed over whatever is there, turning a device into a file.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        fail(path, QStringLiteral("it exists and is not a regular file"));

    QSaveFile file(path);
    // Unbuffered: each write reaches the system at once, so a full disk shows at the write that
    // met it, with its reason, instead of in a flush whose failure the commit would not report.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(path, file.errorString());
    for (const QByteArrayView bytes : pieces) {
        const char *data = bytes.constData();
        qint64 left = bytes.size();
        while (left > 0) {
            // A short write is retried: the next attempt reports why the system stopped.
            const qint64 written = file.write(data, left);
            if (written <= 0) {
                const QString reason = file.errorString(); // read before cancelling replaces it
                file.cancelWriting();
                fail(path, reason.isEmpty() ? QStringLiteral("the system accepted no more bytes") : reason);
            }
            data += written;
            left -= written;
        }
    }
#ifdef Q_OS_UNIX
    // Some file systems report a full disk only when the data is flushed.
    if (::fsync(file.handle()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        fail(path, reason);
    }
#endif
    if (!file.commit())
        fail(path, file.errorString());
}
} // namespace

void writeFileAtomically(const QString &path, QByteArrayView bytes)
{
    writePieces(path, {&bytes, 1});
}

void writeFileAtomically(const QString &path, const QByteArrayList &chunks)
{
    const std::vector<QByteArrayView> pieces(chunks.cbegin(), chunks.cend());
    writePieces(path, pieces);
}

} // namespace lumetra
