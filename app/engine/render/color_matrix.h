#pragma once
// The 4 × 5 colour matrix of an adjustment applied to a working buffer.

#include "models/adjust.h"

#include <QImage>

namespace lumetra {

// Applies m to every pixel of a premultiplied RGBA8888 buffer in place: the pixel is
// un-premultiplied, multiplied (factors on 0..255 channels, offsets in 0..255 units), clamped to
// 0..255 and premultiplied again.
void applyColorMatrix(QImage &buffer, const ColorMatrix &m);

} // namespace lumetra
