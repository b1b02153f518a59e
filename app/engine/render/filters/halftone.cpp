// Halftone screens, in the usual sine-dot formulation: a screen rotated by angle θ, centred on the
// picture's centre, with dot period p, is pattern(x, y) = 4 sin(X π / p) sin(Y π / p), where (X, Y)
// is the pixel's offset from the centre rotated by θ. A channel value v in 0..1 becomes dots through
// clamp(v × 10 − offset + pattern, 0, 1).

#include "render/filters/kernels.h"
#include "render/filters/pixel_rows.h"

#include <cmath>
#include <numbers>

namespace lumetra::filters {

namespace {

// sin of a phase that grows by a fixed step per pixel, by rotating a phasor; reseeded exactly at
// every row start, so rounding drift stays far below one grey level over a row.
struct Wave {
    double s, c, stepS, stepC;

    Wave(double phase, double step) : s(std::sin(phase)), c(std::cos(phase)), stepS(std::sin(step)), stepC(std::cos(step)) {}

    double next()
    {
        const double value = s;
        const double ns = s * stepC + c * stepS;
        c = c * stepC - s * stepS;
        s = ns;
        return value;
    }
};

// The two waves of one screen along a row starting at offset (px, py) from the centre.
struct Screen {
    Wave wx, wy;

    static Screen at(double degrees, double period, double px, double py)
    {
        const double angle = degrees * std::numbers::pi / 180, k = std::numbers::pi / period;
        const double c = std::cos(angle), s = std::sin(angle);
        return {Wave(k * (c * px - s * py), k * c), Wave(k * (s * px + c * py), k * s)};
    }

    double next() { return 4 * wx.next() * wy.next(); }
};

inline double unit(double v) { return std::clamp(v, 0.0, 1.0); }

} // namespace

// Cyan, magenta, yellow and black screens at 195°, 255°, 180° and 225°, dot period 8 pixels.
QByteArray colorHalftone(QByteArray bytes, int width, int height, double)
{
    constexpr double kPeriod = 8;
    const double cx = width / 2.0, cy = height / 2.0;
    uint8_t *data = bytesOf(bytes);
    parallelRows(width, height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const double px = 0.5 - cx, py = y + 0.5 - cy;
            Screen cyan = Screen::at(195, kPeriod, px, py), magenta = Screen::at(255, kPeriod, px, py),
                   yellow = Screen::at(180, kPeriod, px, py), black = Screen::at(225, kPeriod, px, py);
            uint8_t *p = data + static_cast<qsizetype>(y) * width * 4;
            for (int x = 0; x < width; ++x, p += 4) {
                double c = 1 - p[0] / 255.0, m = 1 - p[1] / 255.0, ye = 1 - p[2] / 255.0;
                double k = std::min({c, m, ye});
                if (k < 1) {
                    c = (c - k) / (1 - k);
                    m = (m - k) / (1 - k);
                    ye = (ye - k) / (1 - k);
                } else {
                    c = m = ye = 0;
                }
                c = unit(c * 10 - 3 + cyan.next());
                m = unit(m * 10 - 3 + magenta.next());
                ye = unit(ye * 10 - 3 + yellow.next());
                k = unit(k * 10 - 5 + black.next());
                p[0] = clampByte(255 * (1 - c - k));
                p[1] = clampByte(255 * (1 - m - k));
                p[2] = clampByte(255 * (1 - ye - k));
                limitToAlpha(p);
            }
        }
    });
    return bytes;
}

// Grey dots: luminance × 10 − 5 plus one screen at 180° with dot period 5.75 pixels.
QByteArray dotScreen(QByteArray bytes, int width, int height, double)
{
    constexpr double kPeriod = 5.75;
    const double cx = width / 2.0, cy = height / 2.0;
    uint8_t *data = bytesOf(bytes);
    parallelRows(width, height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            Screen screen = Screen::at(180, kPeriod, 0.5 - cx, y + 0.5 - cy);
            uint8_t *p = data + static_cast<qsizetype>(y) * width * 4;
            for (int x = 0; x < width; ++x, p += 4) {
                const double l = (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255;
                p[0] = p[1] = p[2] = clampByte(255 * unit(l * 10 - 5 + screen.next()));
                limitToAlpha(p);
            }
        }
    });
    return bytes;
}

} // namespace lumetra::filters
