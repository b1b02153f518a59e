#pragma once
// Auto levels and auto contrast: stretch the colour channels so that half a percent of the pixels
// is clipped at each end.

#include <QByteArray>

namespace lumetra::filters {

// Changes the bytes in place. perChannel: red, green and blue each get their own low and high;
// otherwise one low and high found on the luminance serve all three, keeping the colour balance.
// Alpha is not changed.
void stretchLevels(QByteArray &bytes, bool perChannel);

} // namespace lumetra::filters
