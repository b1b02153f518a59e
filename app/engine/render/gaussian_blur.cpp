#include "render/gaussian_blur.h"

#include "models/image.h"
#include "render/colours_within_alpha.h"
#include "render/parallel.h"
#include "render/recursive_gaussian.h"
#include "render/recursive_gaussian_avx2.h"
#include "render/short_kernel_blur.h"
#include "render/simd.h"
#include "render/working_copy.h"
#include "support/pixel_memory.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#if defined(__SSE3__) || defined(__x86_64__) || defined(_M_X64)
#include <pmmintrin.h>
#define LUMETRA_HAS_MXCSR 1
#endif

namespace lumetra {

namespace {

// Below this sigma the sampled kernel in fixed point costs less and needs no working picture; from
// it on the recursive filter, whose cost does not grow with sigma, takes over. Measured on
// 4000 × 3000, the two meet near sigma 3.5 for RGBA and 5 for masks with the AVX2 loops, near 6
// and 10 with the portable ones. Both are within one level of the exact blur.
double recursiveFrom(int channels)
{
    if (recursiveAvx2Available())
        return channels == 4 ? 3.5 : 5.0;
    return channels == 4 ? 6.0 : 10.0;
}

// Lanes of a vertical strip: 16 RGBA pixels or 64 mask pixels, side by side.
constexpr int kStripLanes = 64;

// Feeds x to one lane's filters, given their states, and returns the sum of the new states.
LUMETRA_INLINE float advance(const Poles &d, float &sr0, float &si0, float &sr1, float &si1, float x)
{
    const float r0 = d.gr[0] * x + d.pr[0] * sr0 - d.pi[0] * si0;
    const float i0 = d.gi[0] * x + d.pr[0] * si0 + d.pi[0] * sr0;
    const float r1 = d.gr[1] * x + d.pr[1] * sr1 - d.pi[1] * si1;
    const float i1 = d.gi[1] * x + d.pr[1] * si1 + d.pi[1] * sr1;
    sr0 = r0;
    si0 = i0;
    sr1 = r1;
    si1 = i1;
    return r0 + r1;
}

// One line of n samples, L lanes side by side (in and out are n × L floats).
template <int L>
LUMETRA_INLINE void recursiveLine(const Recursive &f, const float *__restrict in, float *__restrict out, int n)
{
    const Poles &forward = f.forward, &backward = f.backward;
    float sr0[L] = {}, si0[L] = {}, sr1[L] = {}, si1[L] = {};
    for (int i = 0; i < n; ++i) {
        const float *x = in + size_t(i) * L;
        float *y = out + size_t(i) * L;
        for (int j = 0; j < L; ++j)
            y[j] = advance(forward, sr0[j], si0[j], sr1[j], si1[j], x[j]);
    }
    // Backwards: s(i) = Σ_{m ≥ 1} α p^m x(i + m); s(n − 1) = 0, s(i − 1) = α p x(i) + p s(i).
    std::fill(sr0, sr0 + L, 0.f);
    std::fill(si0, si0 + L, 0.f);
    std::fill(sr1, sr1 + L, 0.f);
    std::fill(si1, si1 + L, 0.f);
    for (int i = n - 1; i >= 0; --i) {
        const float *x = in + size_t(i) * L;
        float *y = out + size_t(i) * L;
        for (int j = 0; j < L; ++j) {
            y[j] += sr0[j] + sr1[j];
            advance(backward, sr0[j], si0[j], sr1[j], si1[j], x[j]);
        }
    }
}

// The two working lines of one chunk of rows, from the pool: a fresh megabyte per chunk would be
// paid again in page faults.
struct Lines {
    PixelMemory memory;
    float *in, *out;
    explicit Lines(size_t count) : memory(2 * count * sizeof(float))
    {
        in = static_cast<float *>(memory.data());
        out = in + count;
    }
};

// Rows run kRowBlock at a time, side by side as lanes: one row alone would leave the recursive
// filter waiting on its own previous result at every pixel.
constexpr int kRowBlock = 8;

// Row blocks [begin, end): bytes → horizontal blur → 8.8 fixed point in mid.
template <int C>
LUMETRA_INLINE void rowsPassImpl(const Recursive &f, const QImage &image, uint16_t *mid, int begin,
                                 int end)
{
    constexpr int L = kRowBlock * C;
    const int w = image.width(), h = image.height(), n = w * C;
    Lines lines(static_cast<size_t>(w) * L);
    float *in = lines.in, *out = lines.out;
    for (int block = begin; block < end; ++block) {
        const int y0 = block * kRowBlock, rows = std::min(kRowBlock, h - y0);
        for (int r = 0; r < kRowBlock; ++r) {
            float *lane = in + r * C;
            if (r >= rows) { // below the picture: nothing
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < C; ++c)
                        lane[size_t(x) * L + c] = 0.f;
                continue;
            }
            const uchar *src = image.constScanLine(y0 + r);
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < C; ++c)
                    lane[size_t(x) * L + c] = src[x * C + c];
        }
        recursiveLine<L>(f, in, out, w);
        for (int r = 0; r < rows; ++r) {
            uint16_t *dst = mid + size_t(y0 + r) * n;
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < C; ++c)
                    dst[x * C + c] = uint16_t(
                        std::clamp(out[size_t(x) * L + size_t(r * C + c)] * 256.f + 0.5f, 0.f, 65535.f));
        }
    }
}

// Row blocks [begin, end) through the AVX2 loops, which read their rows' bytes and write their
// results themselves, 4 RGBA rows or 8 mask rows side by side.
template <int C>
void rowsPassAvx2(const Recursive &f, const QImage &image, uint16_t *mid, int begin, int end)
{
    constexpr int group = C == 4 ? 4 : 8;
    const int w = image.width(), h = image.height(), n = w * C;
    const PixelMemory sums(size_t(w) * group * C * sizeof(float));
    // Rows below the picture read zeros, and their results go nowhere.
    const std::vector<uchar> zeros(size_t(n), 0);
    std::vector<uint16_t> nowhere(static_cast<size_t>(n));
    for (int first = begin * kRowBlock; first < end * kRowBlock; first += group) {
        const uchar *rows[group];
        uint16_t *results[group];
        for (int r = 0; r < group; ++r) {
            const bool inside = first + r < h;
            rows[r] = inside ? image.constScanLine(first + r) : zeros.data();
            results[r] = inside ? mid + size_t(first + r) * n : nowhere.data();
        }
        auto *working = static_cast<float *>(sums.data());
        if constexpr (C == 4)
            recursiveRgbaRowsAvx2(f, rows, w, results, working);
        else
            recursiveMaskRowsAvx2(f, rows, w, results, working);
    }
}

// How many rows ahead a strip asks for the rows it will read.
constexpr int kAhead = 8;

// The cache lines of a strip's row of mid.
LUMETRA_INLINE void prefetchStrip(const uint16_t *row, int lanes)
{
    for (int j = 0; j < lanes; j += 32)
        LUMETRA_PREFETCH(row + j);
}

// Column strips [begin, end) of kStripLanes lanes: mid → vertical blur → bytes. The forward half
// reads mid and keeps its sums; the backward half reads mid again and writes the finished bytes.
// Each row of a strip is read and written where it lies: no working copy of the strip.
template <int C>
LUMETRA_INLINE void stripsPassImpl(const Recursive &f, uchar *bits, qsizetype stride, int w, int h,
                                   const uint16_t *mid, int begin, int end)
{
    constexpr int L = kStripLanes;
    // mid holds 8.8 fixed point: the unit is folded into the gains.
    const Poles forward = f.forward.forInputsIn(256), backward = f.backward.forInputsIn(256);
    const int n = w * C;
    const PixelMemory memory(size_t(h) * L * sizeof(float));
    float *const sums = static_cast<float *>(memory.data()); // the forward filters' output
    for (int s = begin; s < end; ++s) {
        const int first = s * L, lanes = std::min(L, n - first);
        if (lanes == L && recursiveAvx2Available()) {
            recursiveStripAvx2(f, mid + first, n, h, bits + first, stride, C == 4, sums);
            continue;
        }
        float sr0[L] = {}, si0[L] = {}, sr1[L] = {}, si1[L] = {};
        for (int y = 0; y < h; ++y) {
            const uint16_t *x = mid + size_t(y) * n + first;
            float *out = sums + size_t(y) * L;
            prefetchStrip(mid + size_t(std::min(y + kAhead, h - 1)) * n + first, lanes);
            for (int j = 0; j < lanes; ++j)
                out[j] = advance(forward, sr0[j], si0[j], sr1[j], si1[j], x[j]);
        }
        std::fill(sr0, sr0 + L, 0.f);
        std::fill(si0, si0 + L, 0.f);
        std::fill(sr1, sr1 + L, 0.f);
        std::fill(si1, si1 + L, 0.f);
        float done[L];
        for (int y = h - 1; y >= 0; --y) {
            const uint16_t *x = mid + size_t(y) * n + first;
            const float *before = sums + size_t(y) * L;
            uchar *dst = bits + size_t(y) * stride + first;
            prefetchStrip(mid + size_t(std::max(y - kAhead, 0)) * n + first, lanes);
            uchar *later = bits + size_t(std::max(y - kAhead, 0)) * stride + first;
            LUMETRA_PREFETCH_FOR_WRITE(later);
            LUMETRA_PREFETCH_FOR_WRITE(later + lanes - 1);
            for (int j = 0; j < lanes; ++j) {
                done[j] = before[j] + sr0[j] + sr1[j];
                advance(backward, sr0[j], si0[j], sr1[j], si1[j], x[j]);
            }
            // Bytes may alias anything: stored in a loop of their own, the filter's stays vectorised.
            for (int j = 0; j < lanes; ++j)
                dst[j] = uchar(std::clamp(done[j] + 0.5f, 0.f, 255.f));
            if constexpr (C == 4)
                limitColoursToAlpha(dst, lanes / 4);
        }
    }
}

// The recursive filter's state decays towards zero over empty areas; denormal floats there would
// slow it down a hundredfold. They are flushed to zero for the duration of a pass.
class FlushDenormals {
public:
#ifdef LUMETRA_HAS_MXCSR
    FlushDenormals() : m_saved(_mm_getcsr()) { _mm_setcsr(m_saved | 0x8040); } // FTZ | DAZ
    ~FlushDenormals() { _mm_setcsr(m_saved); }

private:
    unsigned m_saved;
#endif
};

LUMETRA_HOT_LOOP void rowsPass4(const Recursive &f, const QImage &image, uint16_t *mid, int b, int e)
{
    rowsPassImpl<4>(f, image, mid, b, e);
}
LUMETRA_HOT_LOOP void rowsPass1(const Recursive &f, const QImage &image, uint16_t *mid, int b, int e)
{
    rowsPassImpl<1>(f, image, mid, b, e);
}
LUMETRA_HOT_LOOP void stripsPass4(const Recursive &f, uchar *bits, qsizetype stride, int w, int h,
                                  const uint16_t *mid, int b, int e)
{
    stripsPassImpl<4>(f, bits, stride, w, h, mid, b, e);
}
LUMETRA_HOT_LOOP void stripsPass1(const Recursive &f, uchar *bits, qsizetype stride, int w, int h,
                                  const uint16_t *mid, int b, int e)
{
    stripsPassImpl<1>(f, bits, stride, w, h, mid, b, e);
}

// Blurs source into target, a picture of the same size and format (the same one to blur in place).
void blurChannels(const QImage &source, QImage &target, double sigma, int channels)
{
    const int w = source.width(), h = source.height(), n = w * channels;
    if (sigma < recursiveFrom(channels)) {
        if (&target != &source)
            target = workingCopy(source);
        blurWithShortKernel(target.bits(), target.bytesPerLine(), w, h, channels, sigma);
        return;
    }
    const Recursive f = recursiveFor(sigma);
    // The intermediate between the two passes, given back to the pool as soon as the blur ends.
    const PixelMemory scratch(size_t(n) * size_t(h) * sizeof(uint16_t));
    auto *mid = static_cast<uint16_t *>(scratch.data());
    parallelForPixels((h + kRowBlock - 1) / kRowBlock, (long long)w * kRowBlock, [&](int b, int e) {
        FlushDenormals flush;
        if (recursiveAvx2Available())
            channels == 4 ? rowsPassAvx2<4>(f, source, mid, b, e) : rowsPassAvx2<1>(f, source, mid, b, e);
        else
            channels == 4 ? rowsPass4(f, source, mid, b, e) : rowsPass1(f, source, mid, b, e);
    });
    const int strips = (n + kStripLanes - 1) / kStripLanes;
    // Detach once here: scanLine() from several threads would race on the detach bookkeeping.
    uchar *bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    parallelForPixels(strips, (long long)h * kStripLanes / channels, [&](int b, int e) {
        FlushDenormals flush;
        channels == 4 ? stripsPass4(f, bits, stride, w, h, mid, b, e)
                      : stripsPass1(f, bits, stride, w, h, mid, b, e);
    });
}

} // namespace

void gaussianBlur(QImage &buffer, double sigma)
{
    if (!(sigma > 0) || buffer.isNull())
        return;
    if (buffer.format() != Image::kFormat)
        buffer.convertTo(Image::kFormat);
    blurChannels(buffer, buffer, sigma, 4);
}

QImage blurredCopy(const QImage &source, double sigma)
{
    const QImage pixels = source.format() == Image::kFormat ? source : source.convertToFormat(Image::kFormat);
    if (pixels.isNull() && !source.isNull())
        throw std::bad_alloc(); // the conversion found no memory
    if (!(sigma > 0) || pixels.isNull())
        return workingCopy(pixels);
    QImage target = pooledImage(pixels.width(), pixels.height(), Image::kFormat);
    if (target.isNull())
        throw std::bad_alloc();
    blurChannels(pixels, target, sigma, 4);
    return target;
}

void blurMask(QImage &coverage, double sigma)
{
    if (!(sigma > 0) || coverage.isNull())
        return;
    if (coverage.format() != QImage::Format_Alpha8 && coverage.format() != QImage::Format_Grayscale8)
        coverage.convertTo(QImage::Format_Alpha8);
    blurChannels(coverage, coverage, sigma, 1);
}

} // namespace lumetra
