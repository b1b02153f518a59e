// Gaussian noise, sigma 18, drawn independently for red, green and blue of every pixel.
//
// The generator is splitmix64, seeded per call and per band from the system's random device, so two
// runs differ. A Gaussian draw is 16 random bits looked up in an inverse-CDF table of the rounded
// normal distribution: the table holds exactly the integer offsets a rounded draw could produce,
// in their probabilities to 1/65536, which makes the filter as cheap as a table lookup.

#include "render/filters/kernels.h"
#include "render/filters/pixel_rows.h"

#include <array>
#include <cmath>
#include <random>

namespace lumetra::filters {

namespace {

constexpr double kSigma = 18;

struct NoiseTable {
    std::array<int16_t, 65536> offset;

    NoiseTable()
    {
        // P(round(N(0, sigma)) <= k) = Phi((k + 0.5) / sigma); slot i takes the smallest k whose
        // cumulative probability exceeds the slot's centre.
        int k = -255;
        for (int i = 0; i < 65536; ++i) {
            const double u = (i + 0.5) / 65536.0;
            while (k < 255 && 0.5 * std::erfc(-(k + 0.5) / (kSigma * std::sqrt(2.0))) <= u)
                ++k;
            offset[i] = static_cast<int16_t>(k);
        }
    }
};

const NoiseTable &noiseTable()
{
    static const NoiseTable table;
    return table;
}

inline uint64_t splitmix64(uint64_t &state)
{
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace

QByteArray gaussianNoise(QByteArray bytes, int width, int height, double)
{
    const auto &noise = noiseTable().offset;
    std::random_device device;
    const uint64_t seed = (static_cast<uint64_t>(device()) << 32) ^ device();
    uint8_t *data = bytesOf(bytes);
    parallelBands(width, height, [&](int band, int y0, int y1) {
        uint64_t state = seed + 0x632be59bd9b4e019ULL * static_cast<uint64_t>(band + 1);
        uint8_t *p = data + static_cast<qsizetype>(y0) * width * 4;
        const qsizetype n = static_cast<qsizetype>(y1 - y0) * width;
        for (qsizetype i = 0; i < n; ++i, p += 4) {
            const uint64_t r = splitmix64(state);
            const int a = p[3];
            p[0] = static_cast<uint8_t>(std::clamp(p[0] + noise[r & 0xffff], 0, a));
            p[1] = static_cast<uint8_t>(std::clamp(p[1] + noise[(r >> 16) & 0xffff], 0, a));
            p[2] = static_cast<uint8_t>(std::clamp(p[2] + noise[(r >> 32) & 0xffff], 0, a));
        }
    });
    return bytes;
}

} // namespace lumetra::filters
