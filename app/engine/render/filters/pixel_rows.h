#pragma once
// Shared helpers of the filter kernels: splitting rows across the cores and storing results.

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

namespace lumetra::filters {

// How many bands of rows a picture is split into: one per core, none for small pictures, where
// starting threads would cost more than the work.
inline int bandCount(int width, int height)
{
    const long long cores = std::max(1u, std::thread::hardware_concurrency());
    const long long pixels = static_cast<long long>(width) * height;
    return static_cast<int>(std::max(1LL, std::min({cores, static_cast<long long>(height), pixels / 65536})));
}

// The first row of a band (band = bands gives height).
inline int bandStart(int band, int bands, int height)
{
    return static_cast<int>(static_cast<long long>(height) * band / bands);
}

// Calls work(band, firstRow, endRow) for each of bandCount(width, height) disjoint bands of rows
// covering [0, height), each on its own thread (the first on the calling thread).
template <class Work>
void parallelBands(int width, int height, Work &&work)
{
    const int bands = bandCount(width, height);
    auto rowOf = [bands, height](int band) { return bandStart(band, bands, height); };
    std::vector<std::thread> threads;
    threads.reserve(bands - 1);
    for (int band = 1; band < bands; ++band)
        threads.emplace_back([&work, &rowOf, band] { work(band, rowOf(band), rowOf(band + 1)); });
    work(0, 0, rowOf(1));
    for (auto &thread : threads)
        thread.join();
}

// Calls work(firstRow, endRow) on disjoint bands of rows covering [0, height).
template <class Work>
void parallelRows(int width, int height, Work &&work)
{
    parallelBands(width, height, [&work](int, int y0, int y1) { work(y0, y1); });
}

inline uint8_t clampByte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Rounds and clamps a real channel value; NaN gives 0.
inline uint8_t clampByte(double v)
{
    if (!(v > 0))
        return 0;
    return v >= 255 ? 255 : static_cast<uint8_t>(v + 0.5);
}

// Results are clamped to the pixel's alpha as well as to 0..255: a premultiplied colour above its
// alpha is not a colour, and on a transparent pixel it would add light to whatever lies below.
inline void limitToAlpha(uint8_t *pixel)
{
    const uint8_t a = pixel[3];
    pixel[0] = std::min(pixel[0], a);
    pixel[1] = std::min(pixel[1], a);
    pixel[2] = std::min(pixel[2], a);
}

inline void limitRowToAlpha(uint8_t *row, int width)
{
    for (int x = 0; x < width; ++x)
        limitToAlpha(row + 4 * x);
}

// Puts the source's alpha back into an output row and limits the colours to it.
inline void keepAlpha(const uint8_t *__restrict source, uint8_t *__restrict row, int width)
{
    for (int x = 0; x < width; ++x) {
        const uint8_t a = source[4 * x + 3];
        row[4 * x] = std::min(row[4 * x], a);
        row[4 * x + 1] = std::min(row[4 * x + 1], a);
        row[4 * x + 2] = std::min(row[4 * x + 2], a);
        row[4 * x + 3] = a;
    }
}

// 0.299 R + 0.587 G + 0.114 B in 16-bit fixed point, rounded.
inline int luma(const uint8_t *p) { return (19595 * p[0] + 38470 * p[1] + 7471 * p[2] + 32768) >> 16; }

inline uint8_t *bytesOf(QByteArray &bytes) { return reinterpret_cast<uint8_t *>(bytes.data()); }
inline const uint8_t *bytesOf(const QByteArray &bytes) { return reinterpret_cast<const uint8_t *>(bytes.constData()); }

} // namespace lumetra::filters
