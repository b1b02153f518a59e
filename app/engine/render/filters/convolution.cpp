// 3 × 3 convolutions on red, green and blue, border pixels repeated, alpha kept.

#include "render/filters/kernels.h"
#include "render/filters/pixel_rows.h"
#include "render/filters/row_window.h"
#include "render/simd.h"

namespace lumetra::filters {

namespace {

// One output row, every byte of it (alpha is put back afterwards): weigh(t0, t1, t2, m0, m1, m2,
// b0, b1, b2) from the channel's values in the top, middle and bottom padded rows.
template <class Weigh>
LUMETRA_INLINE void weighRow(const uint8_t *__restrict t, const uint8_t *__restrict m, const uint8_t *__restrict b,
                             uint8_t *__restrict o, int n, Weigh weigh)
{
    for (int i = 0; i < n; ++i)
        o[i] = clampByte(weigh(t[i], t[i + 4], t[i + 8], m[i], m[i + 4], m[i + 8], b[i], b[i + 4], b[i + 8]));
}

using RowFunction = void (*)(const uint8_t *, const uint8_t *, const uint8_t *, uint8_t *, int);

LUMETRA_HOT_LOOP void sharpenRow(const uint8_t *t, const uint8_t *m, const uint8_t *b, uint8_t *o, int n)
{
    weighRow(t, m, b, o, n, [](int, int t1, int, int m0, int m1, int m2, int, int b1, int) {
        return 5 * m1 - t1 - m0 - m2 - b1;
    });
}

LUMETRA_HOT_LOOP void strongSharpenRow(const uint8_t *t, const uint8_t *m, const uint8_t *b, uint8_t *o, int n)
{
    weighRow(t, m, b, o, n, [](int t0, int t1, int t2, int m0, int m1, int m2, int b0, int b1, int b2) {
        return 9 * m1 - (t0 + t1 + t2 + m0 + m2 + b0 + b1 + b2);
    });
}

// 1.5 × (top-left − bottom-right) + 127, rounded half up.
LUMETRA_HOT_LOOP void embossRow(const uint8_t *t, const uint8_t *m, const uint8_t *b, uint8_t *o, int n)
{
    weighRow(t, m, b, o, n, [](int t0, int, int, int, int, int, int, int, int b2) { return (3 * (t0 - b2) + 255) >> 1; });
}

// Centre weight 4, neighbours 1, divided by 12, rounded half up.
LUMETRA_HOT_LOOP void smoothRow(const uint8_t *t, const uint8_t *m, const uint8_t *b, uint8_t *o, int n)
{
    weighRow(t, m, b, o, n, [](int t0, int t1, int t2, int m0, int m1, int m2, int b0, int b1, int b2) {
        return (t0 + t1 + t2 + m0 + 4 * m1 + m2 + b0 + b1 + b2 + 6) / 12;
    });
}

// In place: the window keeps copies of the rows a row's result needs.
QByteArray convolve(QByteArray bytes, int width, int height, RowFunction rowFunction)
{
    uint8_t *data = bytesOf(bytes);
    const qsizetype stride = static_cast<qsizetype>(width) * 4;
    auto copyRow = [data, stride](int y, uint8_t *to) { std::memcpy(to, data + y * stride, stride); };
    inPlaceNeighbourhood<4>(width, height, copyRow, [&](int y, auto &window) {
        const uint8_t *middle = window.row(y);
        uint8_t *o = data + y * stride;
        rowFunction(window.row(y - 1), middle, window.row(y + 1), o, static_cast<int>(stride));
        keepAlpha(middle + 4, o, width);
    });
    return bytes;
}

} // namespace

QByteArray sharpen(QByteArray bytes, int width, int height, double) { return convolve(std::move(bytes), width, height, sharpenRow); }

QByteArray strongSharpen(QByteArray bytes, int width, int height, double)
{
    return convolve(std::move(bytes), width, height, strongSharpenRow);
}

QByteArray emboss(QByteArray bytes, int width, int height, double) { return convolve(std::move(bytes), width, height, embossRow); }

QByteArray smooth(QByteArray bytes, int width, int height, double) { return convolve(std::move(bytes), width, height, smoothRow); }

} // namespace lumetra::filters
