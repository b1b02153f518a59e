#pragma once
// Writing a whole file so that a failed or interrupted write never damages the file already there.

#include <QByteArrayList>
#include <QByteArrayView>
#include <QString>

namespace lumetra {

// Replaces path's content with bytes, or throws WriteError (codecs/image_encoder.h) naming the
// system's reason and leaves any existing file as it was. Every step is checked: each write, the
// flush to disk and the final rename. A path that exists and is not a regular file (a device, a
// FIFO, a folder) is refused untouched; a symbolic link to a regular file replaces the file it
// points to.
void writeFileAtomically(const QString &path, QByteArrayView bytes);
// The same for a file made of several pieces written one after another (a zip of shared pictures).
void writeFileAtomically(const QString &path, const QByteArrayList &chunks);

} // namespace lumetra
