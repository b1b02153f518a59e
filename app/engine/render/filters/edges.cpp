// Sobel gradients: horizontal and vertical 1-2-1 kernels, border pixels repeated. Their magnitude
// sqrt(gx² + gy²) is capped at 255.

#include "render/filters/kernels.h"
#include "render/filters/pixel_rows.h"
#include "render/filters/row_window.h"
#include "render/simd.h"

#include <cmath>

namespace lumetra::filters {

namespace {

LUMETRA_INLINE float magnitude(int t0, int t1, int t2, int m0, int m2, int b0, int b1, int b2)
{
    const int gx = (t2 + 2 * m2 + b2) - (t0 + 2 * m0 + b0);
    const int gy = (b0 + 2 * b1 + b2) - (t0 + 2 * t1 + t2);
    return std::min(std::sqrt(static_cast<float>(gx * gx + gy * gy)), 255.0f);
}

LUMETRA_HOT_LOOP void sobelRow(const uint8_t *__restrict t, const uint8_t *__restrict m, const uint8_t *__restrict b,
                               float *__restrict mags, int n)
{
    for (int x = 0; x < n; ++x)
        mags[x] = magnitude(t[x], t[x + 1], t[x + 2], m[x], m[x + 2], b[x], b[x + 1], b[x + 2]);
}

// paint(pixel, magnitude) rewrites one pixel in place from the Sobel magnitude of the luminance
// (0..255); the window holds luminance rows taken before any pixel changed.
template <class Paint>
QByteArray onLuminanceGradient(QByteArray bytes, int width, int height, Paint paint)
{
    uint8_t *data = bytesOf(bytes);
    const qsizetype stride = static_cast<qsizetype>(width) * 4;
    auto lumaRow = [data, stride, width](int y, uint8_t *to) {
        const uint8_t *s = data + y * stride;
        for (int x = 0; x < width; ++x)
            to[x] = static_cast<uint8_t>(luma(s + 4 * x));
    };
    inPlaceNeighbourhood<1>(width, height, lumaRow, [&](int y, auto &window) {
        const uint8_t *t = window.row(y - 1), *m = window.row(y), *b = window.row(y + 1);
        std::vector<float> mags(width);
        sobelRow(t, m, b, mags.data(), width);
        uint8_t *o = data + y * stride;
        for (int x = 0; x < width; ++x) {
            paint(o + 4 * x, mags[x]);
            limitToAlpha(o + 4 * x);
        }
    });
    return bytes;
}

LUMETRA_HOT_LOOP void glowRow(const uint8_t *__restrict t, const uint8_t *__restrict m, const uint8_t *__restrict b,
                              uint8_t *__restrict o, int n)
{
    for (int i = 0; i < n; ++i) {
        const float mag = magnitude(t[i], t[i + 4], t[i + 8], m[i], m[i + 8], b[i], b[i + 4], b[i + 8]);
        o[i] = static_cast<uint8_t>(std::min(mag * (2.0f / 255.0f) * m[i + 4], 255.0f) + 0.5f);
    }
}

} // namespace

QByteArray edges(QByteArray bytes, int width, int height, double)
{
    return onLuminanceGradient(std::move(bytes), width, height, [](uint8_t *o, float mag) {
        o[0] = o[1] = o[2] = static_cast<uint8_t>(mag + 0.5f);
    });
}

// Each channel times (1 − magnitude / 255): dark strokes where the luminance changes.
QByteArray sketch(QByteArray bytes, int width, int height, double)
{
    return onLuminanceGradient(std::move(bytes), width, height, [](uint8_t *o, float mag) {
        const float keep = 1.0f - mag / 255.0f;
        for (int c = 0; c < 3; ++c)
            o[c] = static_cast<uint8_t>(o[c] * keep + 0.5f);
    });
}

// Per channel: its own Sobel magnitude / 255 times twice its value, so edges shine in their own
// colour and flat areas, whose gradient is zero, turn dark.
QByteArray edgeGlow(QByteArray bytes, int width, int height, double)
{
    uint8_t *data = bytesOf(bytes);
    const qsizetype stride = static_cast<qsizetype>(width) * 4;
    auto copyRow = [data, stride](int y, uint8_t *to) { std::memcpy(to, data + y * stride, stride); };
    inPlaceNeighbourhood<4>(width, height, copyRow, [&](int y, auto &window) {
        const uint8_t *middle = window.row(y);
        glowRow(window.row(y - 1), middle, window.row(y + 1), data + y * stride, static_cast<int>(stride));
        keepAlpha(middle + 4, data + y * stride, width);
    });
    return bytes;
}

} // namespace lumetra::filters
