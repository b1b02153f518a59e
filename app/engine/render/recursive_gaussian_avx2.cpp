#include "render/recursive_gaussian_avx2.h"

#include <algorithm>
#include <atomic>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LUMETRA_AVX2_LOOPS 1
#include <immintrin.h>
#endif

namespace lumetra {

#ifdef LUMETRA_AVX2_LOOPS

#define LUMETRA_AVX2 __attribute__((target("avx2,fma")))

namespace {

// One direction's gains and poles, each spread over the 8 lanes of a register.
struct Gains {
    __m256 gr0, gi0, gr1, gi1, pr0, pi0, pr1, pi1;
};

LUMETRA_AVX2 Gains spread(const Poles &d)
{
    return {_mm256_set1_ps(d.gr[0]), _mm256_set1_ps(d.gi[0]), _mm256_set1_ps(d.gr[1]), _mm256_set1_ps(d.gi[1]),
            _mm256_set1_ps(d.pr[0]), _mm256_set1_ps(d.pi[0]), _mm256_set1_ps(d.pr[1]), _mm256_set1_ps(d.pi[1])};
}

// The two complex states of 8 lanes' filters.
struct State {
    __m256 sr0, si0, sr1, si1;

    LUMETRA_AVX2 State() { clear(); }

    LUMETRA_AVX2 void clear() { sr0 = si0 = sr1 = si1 = _mm256_setzero_ps(); }

    // What the filters hold before being fed the next sample.
    LUMETRA_AVX2 __m256 held() const { return _mm256_add_ps(sr0, sr1); }

    // Feeds x, returns the sum of the new states.
    LUMETRA_AVX2 __m256 feed(const Gains &g, __m256 x)
    {
        const __m256 r0 = _mm256_fnmadd_ps(g.pi0, si0, _mm256_fmadd_ps(g.pr0, sr0, _mm256_mul_ps(g.gr0, x)));
        const __m256 i0 = _mm256_fmadd_ps(g.pi0, sr0, _mm256_fmadd_ps(g.pr0, si0, _mm256_mul_ps(g.gi0, x)));
        const __m256 r1 = _mm256_fnmadd_ps(g.pi1, si1, _mm256_fmadd_ps(g.pr1, sr1, _mm256_mul_ps(g.gr1, x)));
        const __m256 i1 = _mm256_fmadd_ps(g.pi1, sr1, _mm256_fmadd_ps(g.pr1, si1, _mm256_mul_ps(g.gi1, x)));
        sr0 = r0;
        si0 = i0;
        sr1 = r1;
        si1 = i1;
        return _mm256_add_ps(r0, r1);
    }
};

// 16 values of 8.8 fixed point as two registers of floats in whole units (the unit is in the gains).
LUMETRA_AVX2 void widen(const uint16_t *p, __m256 &low, __m256 &high)
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
    low = _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(v)));
    high = _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm256_extracti128_si256(v, 1)));
}

// 16 sums rounded to bytes (as the portable loops round: half up, clamped), colours kept within
// alpha for RGBA.
LUMETRA_AVX2 __m128i toBytes(__m256 low, __m256 high, bool rgba)
{
    const __m256 half = _mm256_set1_ps(0.5f), zero = _mm256_setzero_ps(), top = _mm256_set1_ps(255.f);
    low = _mm256_min_ps(_mm256_max_ps(_mm256_add_ps(low, half), zero), top);
    high = _mm256_min_ps(_mm256_max_ps(_mm256_add_ps(high, half), zero), top);
    __m256i words = _mm256_packs_epi32(_mm256_cvttps_epi32(low), _mm256_cvttps_epi32(high));
    words = _mm256_permute4x64_epi64(words, 0xD8); // packing works within 128-bit halves
    __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
    if (rgba) {
        const __m128i alphas = _mm_shuffle_epi8(bytes, _mm_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15));
        bytes = _mm_min_epu8(bytes, alphas);
    }
    return bytes;
}

// How many rows ahead a strip asks for the rows it will read and write.
constexpr int kAhead = 48;

// Rows a strip runs down in one go before its next 16 lanes take the same rows: the rows' part of
// mid is still in cache when they do.
constexpr int kRowChunk = 256;

// 16 lanes of a strip (two registers), from row `from` to row `to` (exclusive; downwards when to <
// from), carrying their filters' state from the chunk before.
class StripLanes {
public:
    LUMETRA_AVX2 StripLanes(const uint16_t *mid, qsizetype midStride, uchar *dst, qsizetype stride, float *sums)
        : m_mid(mid), m_midStride(midStride), m_dst(dst), m_stride(stride), m_sums(sums)
    {
    }

    LUMETRA_AVX2 void forward(const Gains &g, int from, int to, int h)
    {
        for (int y = from; y < to; ++y) {
            _mm_prefetch(reinterpret_cast<const char *>(row(y < h - kAhead ? y + kAhead : y)), _MM_HINT_T0);
            __m256 low, high;
            widen(row(y), low, high);
            _mm256_storeu_ps(m_sums + size_t(y) * 16, m_a.feed(g, low));
            _mm256_storeu_ps(m_sums + size_t(y) * 16 + 8, m_b.feed(g, high));
        }
    }

    // The backward filters start from nothing below the last row.
    LUMETRA_AVX2 void turn()
    {
        m_a.clear();
        m_b.clear();
    }

    LUMETRA_AVX2 void backward(const Gains &g, int from, int to, bool rgba)
    {
        for (int y = from - 1; y >= to; --y) {
            const qsizetype later = y >= kAhead ? y - kAhead : y;
            _mm_prefetch(reinterpret_cast<const char *>(row(later)), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char *>(m_dst + later * m_stride), _MM_HINT_T0);
            const __m256 low = _mm256_add_ps(_mm256_loadu_ps(m_sums + size_t(y) * 16), m_a.held());
            const __m256 high = _mm256_add_ps(_mm256_loadu_ps(m_sums + size_t(y) * 16 + 8), m_b.held());
            __m256 xl, xh;
            widen(row(y), xl, xh);
            m_a.feed(g, xl);
            m_b.feed(g, xh);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(m_dst + y * m_stride), toBytes(low, high, rgba));
        }
    }

private:
    LUMETRA_AVX2 const uint16_t *row(qsizetype y) const { return m_mid + y * m_midStride; }

    const uint16_t *m_mid;
    qsizetype m_midStride;
    uchar *m_dst;
    qsizetype m_stride;
    float *m_sums;
    State m_a, m_b;
};

// Rounds the forward and backward sums of a sample to 8.8 fixed point, as the portable loops do.
LUMETRA_AVX2 __m256i toFixedPoint(__m256 v)
{
    const __m256 scaled = _mm256_fmadd_ps(v, _mm256_set1_ps(256.f), _mm256_set1_ps(0.5f));
    return _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(scaled, _mm256_setzero_ps()), _mm256_set1_ps(65535.f)));
}

// Four RGBA rows: 16 lanes, rows 0 and 1 in the low register, 2 and 3 in the high one.
class RgbaRows {
public:
    LUMETRA_AVX2 RgbaRows(const uchar *const *rows, uint16_t *const *out) : m_rows(rows), m_out(out) {}

    // Pixels x … x + 3 of the four rows, one register per pixel (the four rows' RGBA side by side).
    LUMETRA_AVX2 void load4(int x, __m128i px[4]) const
    {
        const __m128i r0 = load(0, x), r1 = load(1, x), r2 = load(2, x), r3 = load(3, x);
        const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpacklo_epi32(r2, r3);
        const __m128i t2 = _mm_unpackhi_epi32(r0, r1), t3 = _mm_unpackhi_epi32(r2, r3);
        px[0] = _mm_unpacklo_epi64(t0, t1);
        px[1] = _mm_unpackhi_epi64(t0, t1);
        px[2] = _mm_unpacklo_epi64(t2, t3);
        px[3] = _mm_unpackhi_epi64(t2, t3);
    }

    LUMETRA_AVX2 __m128i load1(int x) const
    {
        return _mm_setr_epi32(pixel(0, x), pixel(1, x), pixel(2, x), pixel(3, x));
    }

    static LUMETRA_AVX2 __m256 low(__m128i px) { return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(px)); }
    static LUMETRA_AVX2 __m256 high(__m128i px)
    {
        return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_srli_si128(px, 8)));
    }

    // Writes pixel x of the four rows' results.
    LUMETRA_AVX2 void store(int x, __m256 low, __m256 high) const
    {
        // Packing works within 128-bit halves: rows 0 and 2 end up in the low one, 1 and 3 in the high.
        const __m256i words = _mm256_packus_epi32(toFixedPoint(low), toFixedPoint(high));
        const __m128i even = _mm256_castsi256_si128(words), odd = _mm256_extracti128_si256(words, 1);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(m_out[0] + x * 4), even);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(m_out[1] + x * 4), odd);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(m_out[2] + x * 4), _mm_unpackhi_epi64(even, even));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(m_out[3] + x * 4), _mm_unpackhi_epi64(odd, odd));
    }

private:
    LUMETRA_AVX2 __m128i load(int r, int x) const
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(m_rows[r] + x * 4));
    }
    LUMETRA_AVX2 int pixel(int r, int x) const
    {
        int v;
        __builtin_memcpy(&v, m_rows[r] + x * 4, 4);
        return v;
    }

    const uchar *const *m_rows;
    uint16_t *const *m_out;
};

// Four RGBA rows filtered along x, reading their bytes and writing their 8.8 results directly.
LUMETRA_AVX2 void rgbaRows(const Recursive &f, const uchar *const *rows, int w, uint16_t *const *out, float *sums)
{
    const RgbaRows io(rows, out);
    const int whole = w - w % 4;
    Gains g = spread(f.forward);
    State a, b;
    auto forward = [&](int x, __m128i px) LUMETRA_AVX2 {
        _mm256_storeu_ps(sums + size_t(x) * 16, a.feed(g, RgbaRows::low(px)));
        _mm256_storeu_ps(sums + size_t(x) * 16 + 8, b.feed(g, RgbaRows::high(px)));
    };
    for (int x = 0; x < whole; x += 4) {
        __m128i px[4];
        io.load4(x, px);
        for (int k = 0; k < 4; ++k)
            forward(x + k, px[k]);
    }
    for (int x = whole; x < w; ++x)
        forward(x, io.load1(x));
    g = spread(f.backward);
    a.clear();
    b.clear();
    auto backward = [&](int x, __m128i px) LUMETRA_AVX2 {
        const __m256 low = _mm256_add_ps(_mm256_loadu_ps(sums + size_t(x) * 16), a.held());
        const __m256 high = _mm256_add_ps(_mm256_loadu_ps(sums + size_t(x) * 16 + 8), b.held());
        a.feed(g, RgbaRows::low(px));
        b.feed(g, RgbaRows::high(px));
        io.store(x, low, high);
    };
    for (int x = w - 1; x >= whole; --x)
        backward(x, io.load1(x));
    for (int x = whole - 4; x >= 0; x -= 4) {
        __m128i px[4];
        io.load4(x, px);
        for (int k = 3; k >= 0; --k)
            backward(x + k, px[k]);
    }
}

// Eight mask rows: 8 lanes, one per row.
class MaskRows {
public:
    LUMETRA_AVX2 MaskRows(const uchar *const *rows, uint16_t *const *out) : m_rows(rows), m_out(out) {}

    // Values x … x + 7 of the eight rows, one register per x (the rows' values in its low 8 bytes).
    LUMETRA_AVX2 void load8(int x, __m128i v[8]) const
    {
        __m128i a[8];
        for (int r = 0; r < 8; ++r)
            a[r] = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(m_rows[r] + x));
        const __m128i s0 = _mm_unpacklo_epi8(a[0], a[1]), s1 = _mm_unpacklo_epi8(a[2], a[3]);
        const __m128i s2 = _mm_unpacklo_epi8(a[4], a[5]), s3 = _mm_unpacklo_epi8(a[6], a[7]);
        const __m128i t0 = _mm_unpacklo_epi16(s0, s1), t1 = _mm_unpackhi_epi16(s0, s1);
        const __m128i t2 = _mm_unpacklo_epi16(s2, s3), t3 = _mm_unpackhi_epi16(s2, s3);
        const __m128i u[4] = {_mm_unpacklo_epi32(t0, t2), _mm_unpackhi_epi32(t0, t2), _mm_unpacklo_epi32(t1, t3),
                              _mm_unpackhi_epi32(t1, t3)};
        for (int k = 0; k < 4; ++k) {
            v[2 * k] = u[k];
            v[2 * k + 1] = _mm_srli_si128(u[k], 8);
        }
    }

    LUMETRA_AVX2 __m128i load1(int x) const
    {
        alignas(16) uchar v[16] = {};
        for (int r = 0; r < 8; ++r)
            v[r] = m_rows[r][x];
        return _mm_load_si128(reinterpret_cast<const __m128i *>(v));
    }

    static LUMETRA_AVX2 __m256 floats(__m128i v) { return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(v)); }

    // The eight rows' results at one x, in 8.8 fixed point.
    static LUMETRA_AVX2 __m128i words(__m256 v)
    {
        const __m256i fixed = toFixedPoint(v);
        return _mm_packus_epi32(_mm256_castsi256_si128(fixed), _mm256_extracti128_si256(fixed, 1));
    }

    // Writes the results at x … x + 7, one register per x.
    LUMETRA_AVX2 void store8(int x, const __m128i c[8]) const
    {
        const __m128i a0 = _mm_unpacklo_epi16(c[0], c[1]), a1 = _mm_unpackhi_epi16(c[0], c[1]);
        const __m128i a2 = _mm_unpacklo_epi16(c[2], c[3]), a3 = _mm_unpackhi_epi16(c[2], c[3]);
        const __m128i a4 = _mm_unpacklo_epi16(c[4], c[5]), a5 = _mm_unpackhi_epi16(c[4], c[5]);
        const __m128i a6 = _mm_unpacklo_epi16(c[6], c[7]), a7 = _mm_unpackhi_epi16(c[6], c[7]);
        const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
        const __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
        const __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
        const __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
        const __m128i row[8] = {_mm_unpacklo_epi64(b0, b4), _mm_unpackhi_epi64(b0, b4), _mm_unpacklo_epi64(b1, b5),
                                _mm_unpackhi_epi64(b1, b5), _mm_unpacklo_epi64(b2, b6), _mm_unpackhi_epi64(b2, b6),
                                _mm_unpacklo_epi64(b3, b7), _mm_unpackhi_epi64(b3, b7)};
        for (int r = 0; r < 8; ++r)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(m_out[r] + x), row[r]);
    }

    LUMETRA_AVX2 void store1(int x, __m128i c) const
    {
        alignas(16) uint16_t v[8];
        _mm_store_si128(reinterpret_cast<__m128i *>(v), c);
        for (int r = 0; r < 8; ++r)
            m_out[r][x] = v[r];
    }

private:
    const uchar *const *m_rows;
    uint16_t *const *m_out;
};

// Eight mask rows filtered along x, reading their bytes and writing their 8.8 results directly.
LUMETRA_AVX2 void maskRows(const Recursive &f, const uchar *const *rows, int w, uint16_t *const *out, float *sums)
{
    const MaskRows io(rows, out);
    const int whole = w - w % 8;
    Gains g = spread(f.forward);
    State s;
    for (int x = 0; x < whole; x += 8) {
        __m128i v[8];
        io.load8(x, v);
        for (int k = 0; k < 8; ++k)
            _mm256_storeu_ps(sums + size_t(x + k) * 8, s.feed(g, MaskRows::floats(v[k])));
    }
    for (int x = whole; x < w; ++x)
        _mm256_storeu_ps(sums + size_t(x) * 8, s.feed(g, MaskRows::floats(io.load1(x))));
    g = spread(f.backward);
    s.clear();
    auto backward = [&](int x, __m128i v) LUMETRA_AVX2 {
        const __m256 total = _mm256_add_ps(_mm256_loadu_ps(sums + size_t(x) * 8), s.held());
        s.feed(g, MaskRows::floats(v));
        return MaskRows::words(total);
    };
    for (int x = w - 1; x >= whole; --x)
        io.store1(x, backward(x, io.load1(x)));
    for (int x = whole - 8; x >= 0; x -= 8) {
        __m128i v[8], c[8];
        io.load8(x, v);
        for (int k = 7; k >= 0; --k)
            c[k] = backward(x + k, v[k]);
        io.store8(x, c);
    }
}

} // namespace

namespace {
std::atomic<bool> allowed{true};
}

bool recursiveAvx2Available()
{
    static const bool supported = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return supported && allowed.load(std::memory_order_relaxed);
}

void allowRecursiveAvx2(bool allow) { allowed = allow; }

LUMETRA_AVX2 void recursiveRgbaRowsAvx2(const Recursive &f, const uchar *const *rows, int w, uint16_t *const *out,
                                        float *sums)
{
    rgbaRows(f, rows, w, out, sums);
}

LUMETRA_AVX2 void recursiveMaskRowsAvx2(const Recursive &f, const uchar *const *rows, int w, uint16_t *const *out,
                                        float *sums)
{
    maskRows(f, rows, w, out, sums);
}

LUMETRA_AVX2 void recursiveStripAvx2(const Recursive &f, const uint16_t *mid, qsizetype midStride, int h, uchar *dst,
                                     qsizetype stride, bool rgba, float *sums)
{
    StripLanes lanes[4] = {{mid, midStride, dst, stride, sums},
                           {mid + 16, midStride, dst + 16, stride, sums + size_t(h) * 16},
                           {mid + 32, midStride, dst + 32, stride, sums + size_t(h) * 32},
                           {mid + 48, midStride, dst + 48, stride, sums + size_t(h) * 48}};
    const Gains forward = spread(f.forward.forInputsIn(256)), backward = spread(f.backward.forInputsIn(256));
    for (int from = 0; from < h; from += kRowChunk)
        for (StripLanes &part : lanes)
            part.forward(forward, from, std::min(from + kRowChunk, h), h);
    for (StripLanes &part : lanes)
        part.turn();
    for (int from = h; from > 0; from -= kRowChunk)
        for (StripLanes &part : lanes)
            part.backward(backward, from, std::max(from - kRowChunk, 0), rgba);
}

#else

bool recursiveAvx2Available() { return false; }

void allowRecursiveAvx2(bool) {}

void recursiveRgbaRowsAvx2(const Recursive &, const uchar *const *, int, uint16_t *const *, float *) {}

void recursiveMaskRowsAvx2(const Recursive &, const uchar *const *, int, uint16_t *const *, float *) {}

void recursiveStripAvx2(const Recursive &, const uint16_t *, qsizetype, int, uchar *, qsizetype, bool, float *) {}

#endif

} // namespace lumetra
