// 3 × 3 convolutions on red, green and blue, border pixels repeated, alpha kept.

#include "render/filters/kernels.h"
#include "render/filters/pixel_rows.h"
#include "render/filters/row_window.h"

namespace lumetra::filters {

namespace {

// weigh(t0, t1, t2, m0, m1, m2, b0, b1, b2) is the result for one channel, from the channel's
// values at the top, middle and bottom rows and the left, centre and right columns.
template <class Weigh>
QByteArray convolve(const QByteArray &bytes, int width, int height, Weigh weigh)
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
            for (qsizetype i = 0; i < stride; ++i)
                o[i] = clampByte(weigh(t[i], t[i + 4], t[i + 8], m[i], m[i + 4], m[i + 8], b[i], b[i + 4], b[i + 8]));
            const uint8_t *s = src + y * stride;
            for (int x = 0; x < width; ++x) {
                o[4 * x + 3] = s[4 * x + 3];
                limitToAlpha(o + 4 * x);
            }
        }
    });
    return out;
}

} // namespace

QByteArray sharpen(QByteArray bytes, int width, int height, double)
{
    return convolve(bytes, width, height, [](int, int t1, int, int m0, int m1, int m2, int, int b1, int) {
        return 5 * m1 - t1 - m0 - m2 - b1;
    });
}

QByteArray strongSharpen(QByteArray bytes, int width, int height, double)
{
    return convolve(bytes, width, height, [](int t0, int t1, int t2, int m0, int m1, int m2, int b0, int b1, int b2) {
        return 9 * m1 - (t0 + t1 + t2 + m0 + m2 + b0 + b1 + b2);
    });
}

// 1.5 × (top-left − bottom-right) + 127, rounded half up.
QByteArray emboss(QByteArray bytes, int width, int height, double)
{
    return convolve(bytes, width, height, [](int t0, int, int, int, int, int, int, int, int b2) {
        return (3 * (t0 - b2) + 255) >> 1;
    });
}

// Centre weight 4, neighbours 1, divided by 12, rounded half up.
QByteArray smooth(QByteArray bytes, int width, int height, double)
{
    return convolve(bytes, width, height, [](int t0, int t1, int t2, int m0, int m1, int m2, int b0, int b1, int b2) {
        return (t0 + t1 + t2 + m0 + 4 * m1 + m2 + b0 + b1 + b2 + 6) / 12;
    });
}

} // namespace lumetra::filters
