#pragma once
// How well text reads on what lies under it: the contrast ratio between the lightest and the
// darkest pixel of the area it is drawn in (1 for a plain area, 21 for black on white).

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>

namespace lumetra::test {

inline double relativeLuminance(QRgb rgb)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

inline double contrastIn(const QImage &image, QRect area)
{
    double darkest = 1, lightest = 0;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const double l = relativeLuminance(image.pixel(x, y));
            darkest = std::min(darkest, l);
            lightest = std::max(lightest, l);
        }
    return (lightest + 0.05) / (darkest + 0.05);
}

} // namespace lumetra::test
