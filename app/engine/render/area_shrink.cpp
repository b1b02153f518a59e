#include "render/area_shrink.h"

#include "render/parallel.h"
#include "support/pixel_memory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumetra {

namespace {

constexpr int kWeightBits = 14; // each output pixel's weights add up to 1 << kWeightBits
constexpr int kColumnBits = 7;  // fraction kept of the rows' weighted sums (fits 16 bits signed)

// For each output pixel of a line of `to` pixels over `from` input pixels: the first input pixel it
// covers and the weights of `span` input pixels from there (zero past the ones it covers), in
// fixed point adding up to exactly 1 << kWeightBits. The span is even, for taking taps in pairs.
struct Taps {
    int span = 0;
    std::vector<int> first;
    std::vector<std::int16_t> weights; // span per output pixel
};

Taps tapsFor(int from, int to)
{
    Taps taps;
    const double step = double(from) / to;
    taps.span = (int(std::ceil(step)) + 2) & ~1;
    taps.first.resize(size_t(to));
    taps.weights.assign(size_t(to) * size_t(taps.span), 0);
    for (int o = 0; o < to; ++o) {
        const double begin = o * step, end = std::min((o + 1) * step, double(from));
        const int first = int(begin);
        const int last = std::min(int(std::ceil(end)) - 1, from - 1);
        std::int16_t *w = &taps.weights[size_t(o) * size_t(taps.span)];
        int total = 0, largest = 0;
        for (int i = first; i <= last; ++i) {
            const double covered = std::min(end, i + 1.0) - std::max(begin, double(i));
            w[i - first] = std::int16_t(std::lround(covered / step * (1 << kWeightBits)));
            total += w[i - first];
            if (w[i - first] > w[largest])
                largest = i - first;
        }
        // Rounding leftovers go to the largest weight, so that flat areas stay exactly flat.
        w[largest] = std::int16_t(w[largest] + (1 << kWeightBits) - total);
        taps.first[size_t(o)] = first;
    }
    return taps;
}

// The weighted sum of `span` input rows (an even number), per byte, kept with kColumnBits of
// fraction.
void sumRows(const uchar *const *rows, const std::int16_t *weights, int span, int bytes, std::int16_t *out)
{
    constexpr int shift = kWeightBits - kColumnBits;
    int i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time, two rows at a time: their bytes interleaved, multiplied by both
    // weights and summed.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= bytes; i += 16) {
        __m128i acc[4];
        for (__m128i &a : acc)
            a = _mm_set1_epi32(1 << (shift - 1));
        for (int r = 0; r < span; r += 2) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[r] + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[r + 1] + i));
            const __m128i w = _mm_set1_epi32(int((std::uint32_t(std::uint16_t(weights[r + 1])) << 16) | std::uint16_t(weights[r])));
            const __m128i low = _mm_unpacklo_epi8(a, b), high = _mm_unpackhi_epi8(a, b);
            acc[0] = _mm_add_epi32(acc[0], _mm_madd_epi16(_mm_unpacklo_epi8(low, zero), w));
            acc[1] = _mm_add_epi32(acc[1], _mm_madd_epi16(_mm_unpackhi_epi8(low, zero), w));
            acc[2] = _mm_add_epi32(acc[2], _mm_madd_epi16(_mm_unpacklo_epi8(high, zero), w));
            acc[3] = _mm_add_epi32(acc[3], _mm_madd_epi16(_mm_unpackhi_epi8(high, zero), w));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i),
                         _mm_packs_epi32(_mm_srai_epi32(acc[0], shift), _mm_srai_epi32(acc[1], shift)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8),
                         _mm_packs_epi32(_mm_srai_epi32(acc[2], shift), _mm_srai_epi32(acc[3], shift)));
    }
#endif
    for (; i < bytes; ++i) {
        std::int32_t sum = 1 << (shift - 1);
        for (int r = 0; r < span; ++r)
            sum += weights[r] * rows[r][i];
        out[i] = std::int16_t(sum >> shift);
    }
}

// One output row from the summed input row (four 16-bit channels a pixel, followed by a span of
// zero pixels): each pixel's four bytes from its taps.
void sumColumns(const std::int16_t *columns, const Taps &taps, int width, uchar *out)
{
    constexpr int shift = kWeightBits + kColumnBits;
    const std::int16_t *weights = taps.weights.data();
    for (int o = 0; o < width; ++o, weights += taps.span) {
        const std::int16_t *in = columns + 4 * taps.first[size_t(o)];
#if defined(__SSE2__)
        // Two taps at a time: their channels interleaved, multiplied by both weights and summed.
        __m128i acc = _mm_set1_epi32(1 << (shift - 1));
        for (int t = 0; t < taps.span; t += 2) {
            const __m128i two = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 4 * t));
            const __m128i paired = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));
            const __m128i w = _mm_set1_epi32(int((std::uint32_t(std::uint16_t(weights[t + 1])) << 16) | std::uint16_t(weights[t])));
            acc = _mm_add_epi32(acc, _mm_madd_epi16(paired, w));
        }
        const __m128i words = _mm_packs_epi32(_mm_srai_epi32(acc, shift), _mm_setzero_si128());
        const int pixel = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        std::memcpy(out + 4 * o, &pixel, 4);
#else
        std::int32_t acc[4] = {1 << (shift - 1), 1 << (shift - 1), 1 << (shift - 1), 1 << (shift - 1)};
        for (int t = 0; t < taps.span; ++t)
            for (int c = 0; c < 4; ++c)
                acc[c] += weights[t] * in[4 * t + c];
        for (int c = 0; c < 4; ++c)
            out[4 * o + c] = uchar(std::clamp(acc[c] >> shift, 0, 255));
#endif
    }
}

} // namespace

QImage shrinkByArea(const QImage &image, QSize size)
{
    const QImage::Format format = image.format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) || size.isEmpty() ||
        size.width() > image.width() || size.height() > image.height())
        return {};
    QImage shrunk = pooledScreenImage(size.width(), size.height(), format);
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
        // A span of zero pixels after the row: the last pixels' padded taps read them.
        std::vector<std::int16_t> columns(static_cast<size_t>(bytes + 4 * across.span), 0);
        std::vector<const uchar *> rows(static_cast<size_t>(down.span));
        for (int y = begin; y < end; ++y) {
            const int first = down.first[size_t(y)];
            // Taps past the last row weigh nothing: they read the first row again.
            for (int t = 0; t < down.span; ++t)
                rows[size_t(t)] = source + (first + t < image.height() ? first + t : first) * sourceStride;
            sumRows(rows.data(), &down.weights[size_t(y) * size_t(down.span)], down.span, bytes, columns.data());
            sumColumns(columns.data(), across, size.width(), target + y * targetStride);
        }
    });
    return shrunk;
}

} // namespace lumetra
