#include "render/smooth_enlarge.h"

#include "render/parallel.h"
#include "render/source_over.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace lumetra {

namespace {

// An output pixel's centre lies between two source centres at a fixed fraction per phase (its
// place within its factor-wide block): position·2k = 2·(output) + 1 − k. The weights are whole
// numbers out of 2k, so one row's interpolation stays exact in 16 bits up to k = 8.
struct Between {
    int first;  // the source pixel before the centre
    int weight; // of the source pixel after it, out of 2k
};

Between between(int output, int k)
{
    const int twice = 2 * output + 1 - k;
    const int first = twice >= 0 ? twice / (2 * k) : -((-twice + 2 * k - 1) / (2 * k));
    return {first, twice - 2 * k * first};
}

// The two source rows mixed: 2k times the interpolated channel values.
void mixRows(const uchar *above, const uchar *below, int weightBelow, int k, quint16 *mixed, int bytes)
{
    const int weightAbove = 2 * k - weightBelow;
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), wa = _mm_set1_epi16(short(weightAbove)), wb = _mm_set1_epi16(short(weightBelow));
    for (; x + 16 <= bytes; x += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(above + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(below + x));
        const __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), wa), _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wb));
        const __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), wa), _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wb));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(mixed + x), low);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(mixed + x + 8), high);
    }
#endif
    for (; x < bytes; ++x)
        mixed[x] = quint16(above[x] * weightAbove + below[x] * weightBelow);
}

// One mixed row (width pixels of four 16-bit channels, with one copy of the border pixel before
// it and two after) spread K times wider into 8-bit pixels; out holds width rounded up to even, K
// times. K is a constant so that each phase's weights are too.
template <int K>
void spreadRow(const quint16 *mixed, int width, quint32 *out)
{
    constexpr int shift = std::countr_zero(unsigned(4 * K * K));
#if defined(__SSE2__)
    const __m128i rounding = _mm_set1_epi16(short(2 * K * K));
    // Each phase (place within a block) mixes the same two neighbours with the same weights.
    __m128i leftWeight[K], rightWeight[K];
    bool fromBefore[K];
    for (int p = 0; p < K; ++p) {
        const Between at = between(p, K); // first is -1 or 0 relative to the block's source pixel
        fromBefore[p] = at.first < 0;
        leftWeight[p] = _mm_set1_epi16(short(2 * K - at.weight));
        rightWeight[p] = _mm_set1_epi16(short(at.weight));
    }
    // Two source pixels at a time; each phase gives the same place in both their blocks.
    for (int q = 0; q < width; q += 2) {
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i *>(mixed + 4 * (q - 1)));
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(mixed + 4 * q));
        const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i *>(mixed + 4 * (q + 1)));
        auto phase = [&](int p) {
            const __m128i left = fromBefore[p] ? before : here, right = fromBefore[p] ? here : after;
            const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(left, leftWeight[p]), _mm_mullo_epi16(right, rightWeight[p]));
            return _mm_srli_epi16(_mm_add_epi16(sum, rounding), shift);
        };
        for (int p = 0; p < K; p += 2) {
            const __m128i a = phase(p), b = phase(p + 1);
            const __m128i first = _mm_unpacklo_epi64(a, b), second = _mm_unpackhi_epi64(a, b);
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out + q * K + p), _mm_packus_epi16(first, first));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out + (q + 1) * K + p), _mm_packus_epi16(second, second));
        }
    }
#else
    const int total = (width + 1) / 2 * 2 * K;
    for (int x = 0; x < total; ++x) {
        const Between at = between(x, K);
        const quint16 *left = mixed + 4 * at.first, *right = left + 4;
        quint32 pixel = 0;
        for (int c = 0; c < 4; ++c) {
            const int value = (left[c] * (2 * K - at.weight) + right[c] * at.weight + 2 * K * K) >> shift;
            pixel |= quint32(value) << (8 * c);
        }
        out[x] = pixel;
    }
#endif
}

void spreadRow(const quint16 *mixed, int width, int k, quint32 *out)
{
    switch (k) {
    case 2: spreadRow<2>(mixed, width, out); break;
    case 4: spreadRow<4>(mixed, width, out); break;
    default: spreadRow<8>(mixed, width, out); break;
    }
}

// A row of premultiplied pixels drawn over another.
void drawRowOver(const quint32 *source, quint32 *target, int count)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= count; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) // glows fade out into nothing
            continue;
        __m128i *at = reinterpret_cast<__m128i *>(target + x);
        _mm_storeu_si128(at, overFour(s, _mm_loadu_si128(at)));
    }
#endif
    for (; x < count; ++x)
        if (source[x])
            target[x] = overPixel(source[x], target[x]);
}

} // namespace

bool drawEnlarged(QImage &target, QPoint at, const QImage &image, int factor)
{
    const QImage::Format format = target.format();
    const bool supported = format == QImage::Format_ARGB32_Premultiplied ||
                           (format == QImage::Format_RGBA8888_Premultiplied && Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    if (!supported || image.format() != format || (factor != 1 && factor != 2 && factor != 4 && factor != 8))
        return false;
    if (image.isNull() || target.isNull())
        return true;
    const QRect enlarged(at, QSize(image.width() * factor, image.height() * factor));
    const QRect shown = enlarged & target.rect();
    if (shown.isEmpty())
        return true;
    // Taken once here: scanLine() from several threads would race on the detach bookkeeping.
    uchar *const targetBits = target.bits();
    const qsizetype targetStride = target.bytesPerLine();
    auto targetRow = [&](int y) { return reinterpret_cast<quint32 *>(targetBits + y * targetStride) + shown.left(); };
    const int k = factor, width = image.width(), height = image.height();
    const int skipped = shown.left() - at.x(); // output columns left of the target
    if (k == 1) {
        for (int y = shown.top(); y <= shown.bottom(); ++y)
            drawRowOver(reinterpret_cast<const quint32 *>(image.constScanLine(y - at.y())) + skipped, targetRow(y), shown.width());
        return true;
    }
    parallelForPixels(shown.height(), qint64(width) * k, [&](int begin, int end) {
        std::vector<quint16> mixed(size_t(width + 3) * 4);
        std::vector<quint32> spread(size_t((width + 1) / 2 * 2 * k));
        quint16 *row = mixed.data() + 4; // one border pixel before, two after
        for (int i = begin; i < end; ++i) {
            const int y = shown.top() + i;
            const Between rows = between(y - at.y(), k);
            mixRows(image.constScanLine(std::clamp(rows.first, 0, height - 1)),
                    image.constScanLine(std::clamp(rows.first + 1, 0, height - 1)), rows.weight, k, row, width * 4);
            std::copy(row, row + 4, row - 4);
            std::copy(row + 4 * (width - 1), row + 4 * width, row + 4 * width);
            std::copy(row + 4 * (width - 1), row + 4 * width, row + 4 * (width + 1));
            spreadRow(row, width, k, spread.data());
            drawRowOver(spread.data() + skipped, targetRow(y), shown.width());
        }
    });
    return true;
}

} // namespace lumetra
