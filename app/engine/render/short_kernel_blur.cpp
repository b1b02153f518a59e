#include "render/short_kernel_blur.h"

#include "render/parallel.h"
#include "render/simd.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace lumetra {

namespace {

// Values per pass along a row: the chunk of every input row the kernel reads stays in L1.
constexpr int kChunk = 1024;

// acc[i] = Σ w[|k|] · row(y + k)[i], the rows given centre first-out: rows[radius + k].
LUMETRA_HOT_LOOP void verticalSums(float *__restrict acc, const uchar *const *rows, const float *w, int radius,
                                   int from, int count)
{
    const uchar *centre = rows[radius] + from;
    for (int i = 0; i < count; ++i)
        acc[i] = w[0] * float(centre[i]);
    for (int k = 1; k <= radius; ++k) {
        const uchar *above = rows[radius - k] + from, *below = rows[radius + k] + from;
        const float wk = w[k];
        for (int i = 0; i < count; ++i)
            acc[i] += wk * (float(above[i]) + float(below[i]));
    }
}

// out[i] = Σ w[|k|] · acc[i + k·step], rounded to bytes; acc has radius·step zeros on each side.
LUMETRA_HOT_LOOP void horizontalSums(uchar *__restrict dst, float *__restrict out, const float *acc, const float *w,
                                     int radius, int step, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = w[0] * acc[i];
    for (int k = 1; k <= radius; ++k) {
        const float wk = w[k];
        const float *left = acc - k * step, *right = acc + k * step;
        for (int i = 0; i < count; ++i)
            out[i] += wk * (left[i] + right[i]);
    }
    for (int i = 0; i < count; ++i)
        dst[i] = uchar(std::min(std::max(out[i] + 0.5f, 0.f), 255.f));
}

// Rounding may lift a colour a hair above its alpha: keep the row premultiplied.
void limitToAlpha(uchar *row, int count)
{
    for (int i = 0; i < count; i += 4) {
        const uchar a = row[i + 3];
        row[i] = std::min(row[i], a);
        row[i + 1] = std::min(row[i + 1], a);
        row[i + 2] = std::min(row[i + 2], a);
    }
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
    const float *weights;
};

void blurBand(const Work &work, const Band &band)
{
    const int r = work.radius, n = work.width * work.channels, pad = r * work.channels;
    // The originals of the rows this band has already written (a ring of radius + 1 rows).
    std::vector<uchar> ring(size_t(r + 1) * size_t(n)), zero(size_t(n), 0);
    std::vector<float> acc(size_t(n) + 2 * size_t(pad), 0.f), out(kChunk);
    std::vector<const uchar *> rows(size_t(2 * r + 1));
    for (int y = band.first; y < band.end; ++y) {
        for (int k = -r; k <= r; ++k) {
            const int t = y + k;
            const uchar *row;
            if (t < 0 || t >= work.height)
                row = zero.data();
            else if (t < band.first)
                row = band.above.data() + size_t(t - (band.first - r)) * size_t(n);
            else if (t >= band.end)
                row = band.below.data() + size_t(t - band.end) * size_t(n);
            else if (t < y)
                row = ring.data() + size_t(t % (r + 1)) * size_t(n);
            else
                row = work.bits + qsizetype(t) * work.stride;
            rows[size_t(k + r)] = row;
        }
        float *sums = acc.data() + pad;
        for (int from = 0; from < n; from += kChunk)
            verticalSums(sums + from, rows.data(), work.weights, r, from, std::min(kChunk, n - from));
        uchar *target = work.bits + qsizetype(y) * work.stride;
        std::memcpy(ring.data() + size_t(y % (r + 1)) * size_t(n), target, size_t(n));
        for (int from = 0; from < n; from += kChunk)
            horizontalSums(target + from, out.data(), sums + from, work.weights, r, work.channels,
                           std::min(kChunk, n - from));
        if (work.channels == 4)
            limitToAlpha(target, n);
    }
}

} // namespace

void blurWithShortKernel(uchar *bits, qsizetype stride, int width, int height, int channels,
                         const std::vector<float> &weights)
{
    if (!bits || width <= 0 || height <= 0 || weights.empty())
        return;
    const Work work{bits, stride, width, height, channels, int(weights.size()) - 1, weights.data()};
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
            blurBand(work, bands[size_t(b)]);
    });
}

} // namespace lumetra
