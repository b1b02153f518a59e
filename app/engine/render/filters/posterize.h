#pragma once
// Posterize: five levels per colour channel (0, 64, 128, 191, 255).

#include <QByteArray>

namespace lumetra::filters {

// Changes the bytes in place: every byte that is not an alpha byte becomes
// round(round(v / 63.75) × 63.75), halves away from zero.
void posterizeBytes(QByteArray &bytes);

} // namespace lumetra::filters
