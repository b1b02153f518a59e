#pragma once
// Hue, saturation and value for the colour dialog; a round trip keeps every 8-bit colour.

#include "models/color.h"

namespace lumetra {

struct Hsv {
    double hue = 0;        // 0..360
    double saturation = 0; // 0..1
    double value = 0;      // 0..1
};

// Greys get hue 0 and saturation 0. Alpha is ignored.
Hsv hsvOf(Color color);
Color colorOf(const Hsv &hsv, double alpha);

// The lowest 24 bits of the colour as six upper-case hexadecimal digits (FF8800).
QString hexOf(Color color);
// The colour of a hexadecimal entry: every "#" removed, the lowest 24 bits of the number; leading
// digits beyond them are ignored. Nothing when the text is not a hexadecimal number.
std::optional<Color> rgbFromHexEntry(const QString &text);

} // namespace lumetra
