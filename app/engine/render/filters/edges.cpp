// Sobel gradients: horizontal and vertical 1-2-1 kernels, border pixels repeated. Their magnitude
// sqrt(gx² + gy²) is capped at 255.

#include "render/filters/kernels.h"
#include "render/filters/pixel_rows.h"
#include "render/filters/row_window.h"

#include <cmath>

namespace lumetra::filters {

namespace {

inline float magnitude(int t0, int t1, int t2, int m0, int m2, int b0, int b1, int b2)
{
    const int gx = (t2 + 2 * m2 + b2) - (t0 + 2 * m0 + b0);
    const int gy = (b0 + 2 * b1 + b2) - (t0 + 2 * t1 + t2);
    return std::min(std::sqrt(static_cast<float>(gx * gx + gy * gy)), 255.0f);
}

// paint(pixel, magnitude) writes one pixel from the Sobel magnitude of the luminance (0..255).
template <class Paint>
QByteArray onLuminanceGradient(QByteArray bytes, int width, int height, Paint paint)
{
    QByteArray out(bytes.size(), Qt::Uninitialized);
    const uint8_t *src = bytesOf(bytes);
    uint8_t *dst = bytesOf(out);
    const qsizetype stride = static_cast<qsizetype>(width) * 4;
    parallelRows(width, height, [&](int y0, int y1) {
        auto lumaRow = [&](int y, uint8_t *to) {
            const uint8_t *s = src + y * stride;
            for (int x = 0; x < width; ++x)
                to[x] = static_cast<uint8_t>(luma(s + 4 * x));
        };
        RowWindow<1, decltype(lumaRow)> window(width, height, lumaRow);
        std::vector<float> mags(width);
        for (int y = y0; y < y1; ++y) {
            const uint8_t *t = window.row(y - 1), *m = window.row(y), *b = window.row(y + 1);
            for (int x = 0; x < width; ++x)
                mags[x] = magnitude(t[x], t[x + 1], t[x + 2], m[x], m[x + 2], b[x], b[x + 1], b[x + 2]);
            const uint8_t *s = src + y * stride;
            uint8_t *o = dst + y * stride;
            for (int x = 0; x < width; ++x) {
                o[4 * x + 3] = s[4 * x + 3];
                paint(s + 4 * x, o + 4 * x, mags[x]);
                limitToAlpha(o + 4 * x);
            }
        }
    });
    return out;
}

} // namespace

QByteArray edges(QByteArray bytes, int width, int height, double)
{
    return onLuminanceGradient(std::move(bytes), width, height, [](const uint8_t *, uint8_t *o, float mag) {
        o[0] = o[1] = o[2] = static_cast<uint8_t>(mag + 0.5f);
    });
}

// Each channel times (1 − magnitude / 255): dark strokes where the luminance changes.
QByteArray sketch(QByteArray bytes, int width, int height, double)
{
    return onLuminanceGradient(std::move(bytes), width, height, [](const uint8_t *s, uint8_t *o, float mag) {
        const float keep = 1.0f - mag / 255.0f;
        for (int c = 0; c < 3; ++c)
            o[c] = static_cast<uint8_t>(s[c] * keep + 0.5f);
    });
}

// Per channel: its own Sobel magnitude / 255 times twice its value, so edges shine in their own
// colour and flat areas, whose gradient is zero, turn dark.
QByteArray edgeGlow(QByteArray bytes, int width, int height, double)
{
    QByteArray out(bytes.size(), Qt::Uninitialized);
    const uint8_t *src = bytesOf(bytes);
    uint8_t *dst = bytesOf(out);
    const qsizetype stride = static_cast<qsizetype>(width) * 4;
    parallelRows(width, height, [&](int y0, int y1) {
        auto copyRow = [&](int y, uint8_t *to) { std::memcpy(to, src + y * stride, stride); };
        RowWindow<4, decltype(copyRow)> window(width, height, copyRow);
        for (int y = y0; y < y1; ++y) {
            const uint8_t *t = window.row(y - 1), *m = window.row(y), *b = window.row(y + 1);
            uint8_t *o = dst + y * stride;
            for (qsizetype i = 0; i < stride; ++i) {
                const float mag = magnitude(t[i], t[i + 4], t[i + 8], m[i], m[i + 8], b[i], b[i + 4], b[i + 8]);
                o[i] = static_cast<uint8_t>(std::min(mag * (2.0f / 255.0f) * m[i + 4], 255.0f) + 0.5f);
            }
            const uint8_t *s = src + y * stride;
            for (int x = 0; x < width; ++x) {
                o[4 * x + 3] = s[4 * x + 3];
                limitToAlpha(o + 4 * x);
            }
        }
    });
    return out;
}

} // namespace lumetra::filters
