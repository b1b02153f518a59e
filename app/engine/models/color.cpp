/*
 * Packs, mixes and prints colours; computed channels pass through channel() before packing, which
 * keeps them within eight bits.
 */
#include "models/color.h"

#include <algorithm>
#include <cmath>

namespace lumetra {

namespace {
// Halves round away from zero, so alpha 0.5 gives 127.5, then 128 (0x80); overshoot is clamped.
int channel(double v) { return std::clamp(int(std::lround(v)), 0, 255); }
}

Color withAlpha(Color c, double alpha)
{
    return (c & 0x00FFFFFFu) | (Color(channel(alpha * 255.0)) << 24);
}

Color lerpColor(Color a, Color b, double t)
{
    auto mix = [t](int x, int y) { return channel(x + (y - x) * t); };
    return argb(mix(alphaOf(a), alphaOf(b)), mix(redOf(a), redOf(b)), mix(greenOf(a), greenOf(b)),
                mix(blueOf(a), blueOf(b)));
}

QString colorToHex(Color c)
{
    return QStringLiteral("#%1").arg(c, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<Color> colorFromHex(const QString &text)
{
    // Nine characters means all eight digits are required, zero-padded as colorToHex writes them;
    // "#RRGGBB" is refused.
    if (text.size() != 9 || !text.startsWith(QLatin1Char('#')))
        return std::nullopt;
    bool ok = false;
    const uint value = text.mid(1).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return Color(value);
}

} // namespace lumetra
