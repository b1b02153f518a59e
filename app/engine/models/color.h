#pragma once
// A colour as 0xAARRGGBB. "None" (transparent or not set) is std::optional<Color>.

#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>

namespace lumetra {

using Color = std::uint32_t;
using OptColor = std::optional<Color>;

constexpr int alphaOf(Color c) { return int(c >> 24); }
constexpr int redOf(Color c) { return int((c >> 16) & 0xFF); }
constexpr int greenOf(Color c) { return int((c >> 8) & 0xFF); }
constexpr int blueOf(Color c) { return int(c & 0xFF); }

constexpr Color argb(int a, int r, int g, int b)
{
    return (Color(a & 0xFF) << 24) | (Color(r & 0xFF) << 16) | (Color(g & 0xFF) << 8) | Color(b & 0xFF);
}

// Replaces the alpha of c by round(alpha · 255), alpha in 0..1.
Color withAlpha(Color c, double alpha);

// Mixes each channel, alpha included: a + (b − a)·t, rounded.
Color lerpColor(Color a, Color b, double t);

inline QColor toQColor(Color c) { return QColor::fromRgba(c); }

// "#AARRGGBB" text form, as used by document descriptions.
QString colorToHex(Color c);
std::optional<Color> colorFromHex(const QString &text);

} // namespace lumetra
