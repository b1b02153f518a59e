/*
 * Stretches the tones of a packed picture of four bytes per pixel in two parallel passes. The
 * first fills one set of histograms per band; these are added up, cut at both ends by bounds and
 * turned into lookup tables by stretchTable. The second maps the pixels through those tables,
 * which are complete by then because parallelBands joins its threads before it returns.
 */
#include "render/filters/levels.h"

#include "render/filters/kernels.h"
#include "render/filters/pixel_rows.h"

#include <array>
#include <cmath>

namespace lumetra::filters {

namespace {

using Histogram = std::array<qsizetype, 256>;

// First level from the bottom (low) and from the top (high) where the running count exceeds clip.
std::pair<int, int> bounds(const Histogram &histogram, double clip)
{
    // With no pixels nothing exceeds clip, so 0 and 255 stand and the table becomes the identity.
    int low = 0, high = 255;
    qsizetype total = 0;
    for (int v = 0; v < 256; ++v)
        if ((total += histogram[v]) > clip) {
            low = v;
            break;
        }
    total = 0;
    for (int v = 255; v >= 0; --v)
        if ((total += histogram[v]) > clip) {
            high = v;
            break;
        }
    return {low, high};
}

// Maps low to 0 and high to 255, clamping beyond them: with 20 and 220, level 120 gives 127.5,
// stored as 128. The span of at least 1 avoids a division by zero when low equals high.
std::array<uint8_t, 256> stretchTable(int low, int high)
{
    std::array<uint8_t, 256> table{};
    const int span = std::max(high - low, 1);
    for (int v = 0; v < 256; ++v)
        table[v] = clampByte(static_cast<int>(std::lround((v - low) * 255.0 / span)));
    return table;
}

} // namespace

void stretchLevels(QByteArray &bytes, bool perChannel)
{
    const qsizetype pixels = bytes.size() / 4;
    const double clip = pixels * 0.005;
    uint8_t *data = bytesOf(bytes);
    // Bands of pixels: the routine sees only bytes.
    const int rows = static_cast<int>(std::min<qsizetype>(pixels, 1 << 20));
    // Rounded down, but it only sets the band count; span works from the exact pixel count, so no
    // remainder is lost.
    const int width = static_cast<int>(pixels / std::max(1, rows));
    auto span = [&](int r0, int r1) {
        return std::pair{data + pixels * r0 / std::max(1, rows) * 4, data + pixels * r1 / std::max(1, rows) * 4};
    };

    const int channels = perChannel ? 3 : 1;
    // Sized with the same arguments as parallelBands, so every band index fits and threads count
    // without locks.
    std::vector<std::array<Histogram, 3>> partial(bandCount(width, rows));
    parallelBands(width, rows, [&](int band, int r0, int r1) {
        auto &h = partial[band];
        for (auto &channel : h)
            channel.fill(0);
        auto [p, stop] = span(r0, r1);
        if (perChannel) {
            for (; p < stop; p += 4) {
                ++h[0][p[0]];
                ++h[1][p[1]];
                ++h[2][p[2]];
            }
        } else {
            for (; p < stop; p += 4)
                ++h[0][(299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000];
        }
    });

    std::array<std::array<uint8_t, 256>, 3> tables;
    for (int c = 0; c < channels; ++c) {
        Histogram sum{};
        for (const auto &h : partial)
            for (int v = 0; v < 256; ++v)
                sum[v] += h[c][v];
        const auto [low, high] = bounds(sum, clip);
        tables[c] = stretchTable(low, high);
    }
    if (!perChannel)
        tables[1] = tables[2] = tables[0];

    parallelRows(width, rows, [&](int r0, int r1) {
        for (auto [p, stop] = span(r0, r1); p < stop; p += 4) {
            const uint8_t a = p[3];
            // A stretch can brighten a colour past its alpha; the cap keeps it premultiplied.
            p[0] = std::min(tables[0][p[0]], a);
            p[1] = std::min(tables[1][p[1]], a);
            p[2] = std::min(tables[2][p[2]], a);
        }
    });
}

QByteArray autoLevels(QByteArray bytes, int, int, double)
{
    stretchLevels(bytes, true);
    return bytes;
}

QByteArray autoContrast(QByteArray bytes, int, int, double)
{
    stretchLevels(bytes, false);
    return bytes;
}

} // namespace lumetra::filters
