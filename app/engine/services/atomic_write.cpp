/*
 * Writes through QSaveFile, which collects the bytes in a temporary file and renames it over the
 * target on commit. A failure at any step before that leaves the target untouched and throws.
 */
#include "services/atomic_write.h"

#include "services/image_encoder.h"

#include <QSaveFile>

namespace lumetra {

namespace {
[[noreturn]] void fail(const QString &path, const QSaveFile &file)
{
    throw WriteError(QStringLiteral("could not write %1: %2").arg(path, file.errorString()).toStdString());
}
} // namespace

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        fail(path, file);
    }
    if (!file.commit())
        fail(path, file);
}

} // namespace lumetra
