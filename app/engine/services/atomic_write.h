#pragma once
// Writing a whole file so that a failed or interrupted write never damages the file already there.

#include <QByteArray>
#include <QString>

namespace lumetra {

// Replaces path's content with bytes, or throws WriteError (services/image_encoder.h) and leaves
// any existing file as it was.
void writeFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace lumetra
