#pragma once
// Whole device pixels from real coordinates, without overflow. Layers may carry any finite value
// (a shadow offset of 1e308, a blur of 1e9); coordinates are held within ±2^28 pixels, far beyond
// any surface, so that QRect arithmetic on the results (unions, margins, widths) cannot overflow.

#include <QRect>
#include <QRectF>

namespace lumetra {

inline constexpr double kDeviceLimit = double(1 << 28);

// The smallest rectangle of whole pixels that holds rect, clamped; empty when rect is not finite
// or empty.
QRect alignedDeviceRect(const QRectF &rect);

// Whole pixels that cover a length (rounded up), clamped to 0..2^28; 0 for NaN.
int devicePixels(double length);

// rect grown by margin on every side, kept within the clamp.
QRect grownDeviceRect(const QRect &rect, int margin);

} // namespace lumetra
