#include "render/text/tinted_coverage.h"

#include "render/path_coverage.h"
#include "render/source_over.h"
#include "render/text/text_scratch.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lumetra {

namespace {

// The premultiplied pixel of a colour at each coverage, as a 32-bit word: 0xAARRGGBB, or with
// red and blue swapped for R, G, B, A bytes on a little-endian machine.
using TintTable = std::array<quint32, 256>;

TintTable tintTable(Color color, bool redFirst)
{
    const int a = alphaOf(color), g = greenOf(color);
    const int r = redFirst ? blueOf(color) : redOf(color), b = redFirst ? redOf(color) : blueOf(color);
    TintTable table;
    for (int c = 0; c < 256; ++c) {
        const int alpha = (a * c + 127) / 255;
        table[size_t(c)] = (quint32(alpha) << 24) | (quint32((r * alpha + 127) / 255) << 16) |
                           (quint32((g * alpha + 127) / 255) << 8) | quint32((b * alpha + 127) / 255);
    }
    return table;
}

} // namespace

QImage tinted(const QImage &coverage, Color color)
{
    QImage image = textScratch(TextScratch::tinted, coverage.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    const TintTable table = tintTable(color, false);
    const int width = coverage.width();
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar *in = coverage.constScanLine(y);
        auto *out = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = table[in[x]];
    }
    return image;
}

namespace {

// One row of coverage painted over alpha-only pixels: each adds its coat, a + t·(1 − a).
void tintAlphaRow(const uchar *in, uchar *alpha, int count, const TintTable &table)
{
    for (int x = 0; x < count; ++x) {
        const int t = int(table[in[x]] >> 24);
        const int added = t * (255 - alpha[x]) + 128;
        alpha[x] = uchar(alpha[x] + ((added + (added >> 8)) >> 8));
    }
}

// One row of coverage painted source-over onto premultiplied 32-bit pixels.
void tintPixelRow(const uchar *in, quint32 *out, int count, const TintTable &table, bool opaque)
{
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= count; x += 4) {
        quint32 four;
        std::memcpy(&four, in + x, sizeof four);
        if (four == 0) // text masks are mostly empty, or full inside the glyphs
            continue;
        if (four == ~quint32(0) && opaque) {
            std::fill(out + x, out + x + 4, table[255]);
            continue;
        }
        const __m128i s = _mm_set_epi32(int(table[in[x + 3]]), int(table[in[x + 2]]), int(table[in[x + 1]]), int(table[in[x]]));
        __m128i *at = reinterpret_cast<__m128i *>(out + x);
        _mm_storeu_si128(at, overFour(s, _mm_loadu_si128(at)));
    }
#endif
    for (; x < count; ++x) {
        if (const quint32 s = table[in[x]])
            out[x] = overPixel(s, out[x]);
    }
}

} // namespace

bool drawTinted(QImage &canvas, const QImage &coverage, QPoint at, Color color)
{
    const QImage::Format format = canvas.format();
    const bool rgbaBytes = format == QImage::Format_RGBA8888_Premultiplied && Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_Alpha8 && !rgbaBytes)
        return false;
    const bool opaque = alphaOf(color) == 255;
    if (format == QImage::Format_Alpha8 && opaque) { // each coat's alpha is the coverage itself
        addCoverage(canvas, QPoint(0, 0), coverage, at);
        return true;
    }
    const TintTable table = tintTable(color, rgbaBytes);
    const QRect reach = QRect(at, coverage.size()) & canvas.rect();
    for (int y = reach.top(); y <= reach.bottom(); ++y) {
        const uchar *in = coverage.constScanLine(y - at.y()) + (reach.left() - at.x());
        uchar *line = canvas.scanLine(y);
        if (format == QImage::Format_Alpha8)
            tintAlphaRow(in, line + reach.left(), reach.width(), table);
        else
            tintPixelRow(in, reinterpret_cast<quint32 *>(line) + reach.left(), reach.width(), table, opaque);
    }
    return true;
}

} // namespace lumetra
