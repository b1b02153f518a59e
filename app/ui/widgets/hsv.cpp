/*
 * Converts packed colours to hue, saturation and value and back, and to and from hexadecimal text.
 * Channels become fractions of 255 on the way in and are rounded to whole bytes on the way out.
 */
#include "ui/widgets/hsv.h"

#include <algorithm>
#include <cmath>

namespace lumetra {

Hsv hsvOf(Color color)
{
    const double r = redOf(color) / 255.0, g = greenOf(color) / 255.0, b = blueOf(color) / 255.0;
    const double max = std::max({r, g, b}), min = std::min({r, g, b}), delta = max - min;
    Hsv hsv;
    hsv.value = max;
    // Equal channels have no hue and would divide by zero below; black leaves here too, so max is
    // above zero afterwards.
    if (delta <= 0)
        return hsv;
    hsv.saturation = delta / max;
    double hue;
    if (max == r)
        hue = (g - b) / delta;
    else if (max == g)
        hue = 2 + (b - r) / delta;
    else
        hue = 4 + (r - g) / delta;
    // The red branch can go down to -1: magenta gives -60, and adding 360 turns it into 300.
    hsv.hue = std::fmod(hue * 60 + 360, 360);
    return hsv;
}

Color colorOf(const Hsv &hsv, double alpha)
{
    // A hue of 360 wraps to 0, so int(h) stays within 0..5.
    const double h = std::fmod(std::clamp(hsv.hue, 0.0, 360.0), 360.0) / 60;
    const double s = std::clamp(hsv.saturation, 0.0, 1.0), v = std::clamp(hsv.value, 0.0, 1.0);
    const double c = v * s, x = c * (1 - std::fabs(std::fmod(h, 2) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    switch (int(h)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    auto byte = [m](double channel) { return int(std::lround((channel + m) * 255)); };
    return argb(int(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)), byte(r), byte(g), byte(b));
}

QString hexOf(Color color)
{
    return QStringLiteral("%1").arg(color & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

std::optional<Color> rgbFromHexEntry(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    bool ok = false;
    const qulonglong number = digits.toULongLong(&ok, 16);
    if (!ok)
        return std::nullopt;
    return Color(number & 0xFFFFFFu);
}

} // namespace lumetra
