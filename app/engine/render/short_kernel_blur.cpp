#include "render/short_kernel_blur.h"

#include "render/colours_within_alpha.h"
#include "render/parallel.h"
#include "render/simd.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>

namespace lumetra {

namespace {

// Fixed point: a channel value v is held as v · 128 (at most 32 640), so the sum of two fits in 16
// unsigned bits, and weights as fractions of 65 536 summing exactly to it. Each product keeps its
// high 16 bits (one instruction for 8 to 32 values), truncating: at most one unit of 1/128 lost
// per weight and pass, which the final rounding gives back on average.
constexpr int kFractionBits = 7;
using Weights = std::vector<uint16_t>;

// Values per sweep of the kernel: the chunk of every row it reads and the sums it adds into stay in
// L1 while the kernel's taps go over them.
constexpr int kChunk = 1024;

LUMETRA_INLINE uint16_t scaled(uint16_t value, uint16_t weight)
{
    return uint16_t((uint32_t(value) * weight) >> 16);
}

LUMETRA_HOT_LOOP void scale(uint16_t *__restrict out, const uint16_t *__restrict in, uint16_t w, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = scaled(in[i], w);
}

LUMETRA_HOT_LOOP void addScaledPair(uint16_t *__restrict out, const uint16_t *__restrict a,
                                    const uint16_t *__restrict b, uint16_t w, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = uint16_t(out[i] + scaled(uint16_t(a[i] + b[i]), w));
}

// Two taps in one sweep: half the loads and stores of the sums.
LUMETRA_HOT_LOOP void addScaledPairs(uint16_t *__restrict out, const uint16_t *__restrict a,
                                     const uint16_t *__restrict b, uint16_t v, const uint16_t *__restrict c,
                                     const uint16_t *__restrict d, uint16_t w, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = uint16_t(out[i] + scaled(uint16_t(a[i] + b[i]), v) + scaled(uint16_t(c[i] + d[i]), w));
}

// out[i] = Σ w[|k|] · line(k)[i] for k in [−radius, radius], where line(k) = at[radius + k]. The
// sweeps are loops of their own: fused by the compiler, the taps' loops were left unvectorised.
void weightedSums(uint16_t *out, const uint16_t *const *at, const uint16_t *w, int radius, int count)
{
    scale(out, at[radius], w[0], count);
    int k = 1;
    for (; k + 1 <= radius; k += 2)
        addScaledPairs(out, at[radius - k], at[radius + k], w[k], at[radius - k - 1], at[radius + k + 1], w[k + 1],
                       count);
    if (k <= radius)
        addScaledPair(out, at[radius - k], at[radius + k], w[k], count);
}

LUMETRA_HOT_LOOP void widen(uint16_t *__restrict out, const uchar *in, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = uint16_t(in[i] << kFractionBits);
}

// Back to bytes; `bias` is half a level plus what truncation took on average.
LUMETRA_HOT_LOOP void narrow(uchar *__restrict out, const uint16_t *in, int bias, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = uchar(std::min((in[i] + bias) >> kFractionBits, 255));
}

// Bands of rows blurred side by side. The rows just above and below a band belong to its
// neighbours, which may already have blurred them, so their originals are copied first.
struct Band {
    int first, end;
    std::vector<uchar> above, below; // rows first − radius … first − 1 and end … end + radius − 1
};

struct Work {
    uchar *bits;
    qsizetype stride;
    int width, height, channels, radius;
    const uint16_t *weights;
};

// Each output row takes the horizontal sums of the 2·radius + 1 rows around it. They are kept in a
// ring, each row's made once from its original bytes before the row itself is overwritten.
class BandBlur {
public:
    BandBlur(const Work &work, const Band &band)
        : m_work(work), m_band(band), m_n(work.width * work.channels), m_pad(work.radius * work.channels),
          m_slots(2 * work.radius + 1), m_padded(size_t(m_n) + 2 * size_t(m_pad), 0),
          m_ring(size_t(m_slots) * size_t(m_n)), m_sums(kChunk), m_lines(size_t(m_slots)), m_taps(size_t(m_slots))
    {
    }

    void run()
    {
        const int r = m_work.radius;
        for (int t = m_band.first - r; t < m_band.first + r; ++t)
            addHorizontalSums(t);
        // Half a level, plus the average truncation of both passes.
        const int bias = (1 << (kFractionBits - 1)) + r + 1;
        for (int y = m_band.first; y < m_band.end; ++y) {
            addHorizontalSums(y + r);
            for (int k = -r; k <= r; ++k)
                m_lines[size_t(k + r)] = slot(y + k);
            uchar *target = m_work.bits + qsizetype(y) * m_work.stride;
            for (int from = 0; from < m_n; from += kChunk) {
                const int count = std::min(kChunk, m_n - from);
                weightedSums(m_sums.data(), m_lines.data(), m_work.weights, r, count);
                narrow(target + from, m_sums.data(), bias, count);
                for (const uint16_t *&line : m_lines)
                    line += count;
            }
            if (m_work.channels == 4)
                limitColoursToAlpha(target, m_work.width);
        }
    }

private:
    uint16_t *slot(int t) { return m_ring.data() + size_t((t + m_slots) % m_slots) * size_t(m_n); }

    // The original bytes of row t: rows of other bands from their copies, beyond the picture none.
    const uchar *original(int t) const
    {
        if (t < 0 || t >= m_work.height)
            return nullptr;
        if (t < m_band.first)
            return m_band.above.data() + size_t(t - (m_band.first - m_work.radius)) * size_t(m_n);
        if (t >= m_band.end)
            return m_band.below.data() + size_t(t - m_band.end) * size_t(m_n);
        return m_work.bits + qsizetype(t) * m_work.stride;
    }

    void addHorizontalSums(int t)
    {
        uint16_t *out = slot(t);
        const uchar *bytes = original(t);
        if (!bytes) {
            std::fill(out, out + m_n, uint16_t(0));
            return;
        }
        uint16_t *line = m_padded.data() + m_pad; // zeros on both sides: the transparent edges
        widen(line, bytes, m_n);
        const int r = m_work.radius, step = m_work.channels;
        for (int from = 0; from < m_n; from += kChunk) {
            for (int k = -r; k <= r; ++k)
                m_taps[size_t(k + r)] = line + from + k * step;
            weightedSums(out + from, m_taps.data(), m_work.weights, r, std::min(kChunk, m_n - from));
        }
    }

    const Work &m_work;
    const Band &m_band;
    const int m_n, m_pad, m_slots;
    std::vector<uint16_t> m_padded, m_ring, m_sums;
    std::vector<const uint16_t *> m_lines, m_taps; // the rows, or the shifted row, each tap reads
};

// The sampled Gaussian exp(−k²/2σ²), normalised, in fixed point; the centre takes what rounding
// left, so that the weights sum to exactly one and flat areas stay exactly as they are. The kernel
// stops at 3.5σ: what lies beyond adds less than a tenth of a level even at a hard edge. Empty when
// the kernel would leave every value as it is.
Weights fixedPointKernel(double sigma)
{
    const int radius = std::max(1, int(std::ceil(3.5 * sigma)));
    std::vector<double> exact(size_t(radius) + 1);
    double total = 0;
    for (int k = 0; k <= radius; ++k) {
        exact[size_t(k)] = std::exp(-double(k) * k / (2 * sigma * sigma));
        total += k ? 2 * exact[size_t(k)] : exact[0];
    }
    Weights out(exact.size());
    long sides = 0;
    for (size_t k = 1; k < exact.size(); ++k) {
        out[k] = uint16_t(std::lround(exact[k] / total * 65536));
        sides += 2 * long(out[k]);
    }
    if (sides == 0 || sides >= 65536)
        return {};
    out[0] = uint16_t(65536 - sides);
    return out;
}

} // namespace

void blurWithShortKernel(uchar *bits, qsizetype stride, int width, int height, int channels,
                         double sigma)
{
    if (!bits || width <= 0 || height <= 0 || !(sigma > 0))
        return;
    const Weights fixed = fixedPointKernel(sigma);
    if (fixed.empty())
        return;
    const Work work{bits, stride, width, height, channels, int(fixed.size()) - 1, fixed.data()};
    const int r = work.radius, n = width * channels;
    // A few bands per core, so a core slowed by other work does not hold up the rest.
    const long long cores = std::max(1u, std::thread::hardware_concurrency());
    const long long pixels = (long long)width * height;
    const int count = int(std::clamp<long long>(pixels >> 17, 1, std::min<long long>(4 * cores, height)));
    std::vector<Band> bands(static_cast<size_t>(count));
    for (int b = 0; b < count; ++b) {
        Band &band = bands[size_t(b)];
        band.first = int((long long)height * b / count);
        band.end = int((long long)height * (b + 1) / count);
        band.above.resize(size_t(r) * size_t(n));
        band.below.resize(size_t(r) * size_t(n));
        for (int t = std::max(0, band.first - r); t < band.first; ++t)
            std::memcpy(band.above.data() + size_t(t - (band.first - r)) * size_t(n), bits + qsizetype(t) * stride,
                        size_t(n));
        for (int t = band.end; t < std::min(height, band.end + r); ++t)
            std::memcpy(band.below.data() + size_t(t - band.end) * size_t(n), bits + qsizetype(t) * stride,
                        size_t(n));
    }
    parallelForPixels(count, pixels / count, [&](int b0, int b1) {
        for (int b = b0; b < b1; ++b)
            BandBlur(work, bands[size_t(b)]).run();
    });
}

} // namespace lumetra
