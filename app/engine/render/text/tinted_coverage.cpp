#include "render/text/tinted_coverage.h"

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

// x·a/255 rounded, on each byte of a pixel, two bytes at a time.
quint32 scaled(quint32 pixel, quint32 a)
{
    quint32 low = (pixel & 0x00FF00FFu) * a + 0x00800080u;
    low = ((low + ((low >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    quint32 high = ((pixel >> 8) & 0x00FF00FFu) * a + 0x00800080u;
    high = (high + ((high >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return low | high;
}

} // namespace

QImage tinted(const QImage &coverage, Color color)
{
    QImage image = textScratch(TextScratch::tinted, coverage.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    const TintTable table = tintTable(color, false);
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar *in = coverage.constScanLine(y);
        auto *out = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < coverage.width(); ++x)
            out[x] = table[in[x]];
    }
    return image;
}

bool drawTinted(QImage &canvas, const QImage &coverage, QPoint at, Color color)
{
    const QImage::Format format = canvas.format();
    const bool rgbaBytes = format == QImage::Format_RGBA8888_Premultiplied && Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_Alpha8 && !rgbaBytes)
        return false;
    const TintTable table = tintTable(color, rgbaBytes);
    const bool opaque = alphaOf(color) == 255;
    const QRect reach = QRect(at, coverage.size()) & canvas.rect();
    for (int y = reach.top(); y <= reach.bottom(); ++y) {
        const uchar *in = coverage.constScanLine(y - at.y()) + (reach.left() - at.x());
        uchar *line = canvas.scanLine(y);
        auto *out = reinterpret_cast<quint32 *>(line) + reach.left();
        uchar *alpha = line + reach.left();
        for (int x = 0; x < reach.width(); ++x) {
            // Text masks are mostly empty or full: such runs go eight pixels at a time.
            quint64 eight = 1;
            if (x + 8 <= reach.width())
                std::memcpy(&eight, in + x, sizeof eight);
            if (eight == 0) {
                x += 7;
                continue;
            }
            if (eight == ~quint64(0) && opaque) {
                if (format == QImage::Format_Alpha8)
                    std::memset(alpha + x, 255, 8);
                else
                    std::fill(out + x, out + x + 8, table[255]);
                x += 7;
                continue;
            }
            const quint32 s = table[in[x]];
            const quint32 sa = s >> 24;
            if (format == QImage::Format_Alpha8)
                alpha[x] = uchar(alpha[x] + (sa * (255 - alpha[x]) + 127) / 255);
            else if (sa == 255)
                out[x] = s;
            else if (s)
                out[x] = s + scaled(out[x], 255 - sa);
        }
    }
    return true;
}

} // namespace lumetra
