#include "render/area_shrink.h"

#include "render/parallel.h"
#include "render/simd.h"
#include "support/pixel_memory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lumetra {

namespace {

constexpr int kWeightBits = 14; // each output pixel's weights add up to 1 << kWeightBits
constexpr int kColumnBits = 7;  // fraction kept of the rows' weighted sums (fits 16 bits signed)

// For each output pixel of a line of `to` pixels over `from` input pixels: the input pixels it
// covers (first, count) and their weights, in fixed point adding up to exactly 1 << kWeightBits.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<std::vector<int>> weights;
};

Taps tapsFor(int from, int to)
{
    Taps taps;
    taps.first.resize(size_t(to));
    taps.count.resize(size_t(to));
    taps.weights.resize(size_t(to));
    const double step = double(from) / to;
    for (int o = 0; o < to; ++o) {
        const double begin = o * step, end = std::min((o + 1) * step, double(from));
        const int first = int(begin);
        const int last = std::min(int(std::ceil(end)) - 1, from - 1);
        std::vector<int> &w = taps.weights[size_t(o)];
        int total = 0;
        for (int i = first; i <= last; ++i) {
            const double covered = std::min(end, i + 1.0) - std::max(begin, double(i));
            w.push_back(int(std::lround(covered / step * (1 << kWeightBits))));
            total += w.back();
        }
        // Rounding leftovers go to the largest weight, so that flat areas stay exactly flat.
        *std::max_element(w.begin(), w.end()) += (1 << kWeightBits) - total;
        taps.first[size_t(o)] = first;
        taps.count[size_t(o)] = last - first + 1;
    }
    return taps;
}

// The weighted sum of input rows, per byte, kept with kColumnBits of fraction.
LUMETRA_HOT_LOOP void sumRows(const uchar *const *rows, const int *weights, int count, int bytes, std::int32_t *sums,
                              std::int16_t *out)
{
    std::fill(sums, sums + bytes, 0);
    for (int r = 0; r < count; ++r) {
        const uchar *row = rows[r];
        const std::int32_t w = weights[r];
        for (int i = 0; i < bytes; ++i)
            sums[i] += w * row[i];
    }
    constexpr int shift = kWeightBits - kColumnBits;
    for (int i = 0; i < bytes; ++i)
        out[i] = std::int16_t((sums[i] + (1 << (shift - 1))) >> shift);
}

// One output row from the summed input row: each pixel's four bytes from its taps.
LUMETRA_HOT_LOOP void sumColumns(const std::int16_t *columns, const Taps &taps, int width, uchar *out)
{
    constexpr int shift = kWeightBits + kColumnBits;
    for (int o = 0; o < width; ++o) {
        const std::int16_t *in = columns + 4 * taps.first[size_t(o)];
        const int *w = taps.weights[size_t(o)].data();
        std::int32_t acc[4] = {0, 0, 0, 0};
        for (int t = 0; t < taps.count[size_t(o)]; ++t)
            for (int c = 0; c < 4; ++c)
                acc[c] += w[t] * in[4 * t + c];
        for (int c = 0; c < 4; ++c)
            out[4 * o + c] = uchar(std::min((acc[c] + (1 << (shift - 1))) >> shift, 255));
    }
}

} // namespace

QImage shrinkByArea(const QImage &image, QSize size)
{
    const QImage::Format format = image.format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) || size.isEmpty() ||
        size.width() > image.width() || size.height() > image.height())
        return {};
    QImage shrunk = pooledImage(size.width(), size.height(), format);
    if (shrunk.isNull())
        return {};
    const Taps across = tapsFor(image.width(), size.width());
    const Taps down = tapsFor(image.height(), size.height());
    const int bytes = image.width() * 4;
    const uchar *source = image.constBits();
    const qsizetype sourceStride = image.bytesPerLine();
    uchar *target = shrunk.bits();
    const qsizetype targetStride = shrunk.bytesPerLine();
    parallelForPixels(size.height(), qint64(image.width()) * image.height() / size.height(), [&](int begin, int end) {
        std::vector<std::int32_t> sums(static_cast<size_t>(bytes));
        std::vector<std::int16_t> columns(static_cast<size_t>(bytes));
        std::vector<const uchar *> rows;
        for (int y = begin; y < end; ++y) {
            rows.clear();
            for (int t = 0; t < down.count[size_t(y)]; ++t)
                rows.push_back(source + (down.first[size_t(y)] + t) * sourceStride);
            sumRows(rows.data(), down.weights[size_t(y)].data(), int(rows.size()), bytes, sums.data(), columns.data());
            sumColumns(columns.data(), across, size.width(), target + y * targetStride);
        }
    });
    return shrunk;
}

} // namespace lumetra
