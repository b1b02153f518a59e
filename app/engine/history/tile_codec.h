#pragma once
// Compression of the history's tiles: a fast codec, used only when it saves enough to pay for the
// time it takes to undo it.

#include <QByteArray>

namespace lumetra {

// The compressed bytes, or a null array when compressing would not save at least an eighth.
QByteArray compressTile(const unsigned char *bytes, int size);
// Decompresses into out, which holds exactly rawSize bytes; false when the data is damaged.
bool decompressTile(const QByteArray &packed, unsigned char *out, int rawSize);

} // namespace lumetra
