// Per-pixel colour changes: each output pixel depends only on the same input pixel.

#include "render/filters/kernels.h"
#include "render/filters/pixel_rows.h"
#include "render/filters/point_tables.h"

#include <array>
#include <cmath>

namespace lumetra::filters {

namespace {

// Applies one table to red, green and blue of every pixel, in place.
QByteArray applyTable(QByteArray bytes, int width, int height, const Table &table)
{
    uint8_t *data = bytesOf(bytes);
    // Source and destination are the same packed buffer with the same stride, which is what lets
    // mapColours work in place.
    mapColours(data, qsizetype(width) * 4, data, width, height, table);
    return bytes;
}

} // namespace

QByteArray gamma(QByteArray bytes, int width, int height, double value)
{
    // Moved, not copied: a second reference to the shared buffer would make data() in applyTable
    // duplicate all the bytes.
    return applyTable(std::move(bytes), width, height, gammaTable(value));
}

QByteArray deepenShadows(QByteArray bytes, int width, int height, double)
{
    // An exponent above 1 darkens the middle and leaves 0 and 255 alone: 64 becomes 42, 192
    // becomes 176.
    return applyTable(std::move(bytes), width, height, gammaTable(1.3));
}

QByteArray boostHighlights(QByteArray bytes, int width, int height, double)
{
    // An exponent below 1 brightens the middle, with 0 and 255 fixed: 64 becomes 90, 192 becomes
    // 206.
    return applyTable(std::move(bytes), width, height, gammaTable(0.75));
}

QByteArray negate(QByteArray bytes, int width, int height, double)
{
    return applyTable(std::move(bytes), width, height, negateTable());
}

QByteArray gammaFromSource(const uchar *pixels, qsizetype stride, int width, int height, double value)
{
    // Reads rows at their own stride and writes a new packed result, so the picture need not be
    // copied before it is mapped.
    return mapColoursFrom(pixels, stride, width, height, gammaTable(value));
}

QByteArray deepenShadowsFromSource(const uchar *pixels, qsizetype stride, int width, int height, double)
{
    return mapColoursFrom(pixels, stride, width, height, gammaTable(1.3));
}

QByteArray boostHighlightsFromSource(const uchar *pixels, qsizetype stride, int width, int height, double)
{
    return mapColoursFrom(pixels, stride, width, height, gammaTable(0.75));
}

QByteArray negateFromSource(const uchar *pixels, qsizetype stride, int width, int height, double)
{
    return mapColoursFrom(pixels, stride, width, height, negateTable());
}

QByteArray grayscale(QByteArray bytes, int width, int height, double)
{
    uint8_t *data = bytesOf(bytes);
    parallelRows(width, height, [&](int y0, int y1) {
        uint8_t *p = data + static_cast<qsizetype>(y0) * width * 4;
        const qsizetype n = static_cast<qsizetype>(y1 - y0) * width;
        for (qsizetype i = 0; i < n; ++i, p += 4) {
            // The luma weights add up to 65536, so white gives exactly 255 and the cast cannot
            // wrap. The cap at alpha takes effect only where a colour already exceeded its alpha.
            const uint8_t g = std::min<uint8_t>(static_cast<uint8_t>(luma(p)), p[3]);
            p[0] = p[1] = p[2] = g;
        }
    });
    return bytes;
}

// L = 0.299 R + 0.587 G + 0.114 B; red, green, blue = L + 0.15, L + 0.07, L − 0.12 (in 0..1),
// worked in 16-bit fixed point on 0..255.
QByteArray sepia(QByteArray bytes, int width, int height, double)
{
    constexpr int kRed = 2506752, kGreen = 1169818, kBlue = -2005402; // 0.15, 0.07, −0.12 × 255 × 65536
    uint8_t *data = bytesOf(bytes);
    parallelRows(width, height, [&](int y0, int y1) {
        uint8_t *p = data + static_cast<qsizetype>(y0) * width * 4;
        const qsizetype n = static_cast<qsizetype>(y1 - y0) * width;
        for (qsizetype i = 0; i < n; ++i, p += 4) {
            // Computed once before the writes below replace its inputs. The 32768 is the rounding
            // half, carried into all three shifts.
            const int l = 19595 * p[0] + 38470 * p[1] + 7471 * p[2] + 32768;
            const int a = p[3];
            // An opaque grey of 100 becomes 138, 118, 69. The offsets are not scaled by alpha, so
            // the upper clamp keeps translucent pixels premultiplied, and the lower one stops blue
            // going negative in dark pixels.
            p[0] = static_cast<uint8_t>(std::clamp((l + kRed) >> 16, 0, a));
            p[1] = static_cast<uint8_t>(std::clamp((l + kGreen) >> 16, 0, a));
            p[2] = static_cast<uint8_t>(std::clamp((l + kBlue) >> 16, 0, a));
        }
    });
    return bytes;
}

// Inverts red, green and blue where green > 128, then stretches all four channels together so that
// the smallest value of any channel becomes 0 and the largest 255.
QByteArray solarize(QByteArray bytes, int width, int height, double)
{
    uint8_t *data = bytesOf(bytes);
    // Starts at the reversed pair 255, 0 so that any real value replaces it. Each band writes its
    // own entry, so no lock is needed.
    std::vector<std::array<int, 2>> extremes(bandCount(width, height), {255, 0}); // per band
    parallelBands(width, height, [&](int band, int y0, int y1) {
        int lo = 255, hi = 0;
        uint8_t *p = data + static_cast<qsizetype>(y0) * width * 4;
        const qsizetype n = static_cast<qsizetype>(y1 - y0) * width;
        for (qsizetype i = 0; i < n; ++i, p += 4) {
            // Works on the stored premultiplied bytes, so an inverted colour can exceed its alpha:
            // red 10 becomes 245 even where alpha is 210. The second pass caps it.
            if (p[1] > 128) {
                p[0] = 255 - p[0];
                p[1] = 255 - p[1];
                p[2] = 255 - p[2];
            }
            // Alpha counts towards the extremes although it is not inverted, so a single opaque
            // pixel is enough to fix the high end at 255.
            const int pixelLo = std::min({p[0], p[1], p[2], p[3]});
            const int pixelHi = std::max({p[0], p[1], p[2], p[3]});
            lo = std::min(lo, pixelLo);
            hi = std::max(hi, pixelHi);
        }
        extremes[band] = {lo, hi};
    });
    // Merged after parallelBands has joined its threads, so every band's entry is final. The table
    // needs the extremes of the whole picture, which is why the stretch takes a second pass.
    int lo = 255, hi = 0;
    for (const auto &e : extremes) {
        lo = std::min(lo, e[0]);
        hi = std::max(hi, e[1]);
    }
    // False when the range is already full, when all values are equal, which would divide by zero,
    // and when there were no pixels and lo stays above hi. The table is then the identity.
    const bool stretch = !(lo == 0 && hi == 255) && lo < hi;
    Table table{};
    // With lo 51 and hi 255, the value 153 gives 102 × 255 / 204 = 127.5, stored as 128.
    for (int c = 0; c < 256; ++c)
        table[c] = stretch ? clampByte((c - lo) * 255.0 / (hi - lo)) : static_cast<uint8_t>(c);
    parallelRows(width, height, [&](int y0, int y1) {
        uint8_t *p = data + static_cast<qsizetype>(y0) * width * 4;
        const qsizetype n = static_cast<qsizetype>(y1 - y0) * width;
        for (qsizetype i = 0; i < n; ++i, p += 4) {
            // Alpha is stretched first because the colours must stay within the new alpha, not the
            // old one.
            const uint8_t a = table[p[3]];
            p[0] = std::min(table[p[0]], a);
            p[1] = std::min(table[p[1]], a);
            p[2] = std::min(table[p[2]], a);
            p[3] = a;
        }
    });
    return bytes;
}

} // namespace lumetra::filters
