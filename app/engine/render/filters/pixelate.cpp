// Pixelation in square blocks and in hexagonal cells.

#include "render/filters/kernels.h"
#include "render/filters/fresh_buffer.h"
#include "render/filters/pixel_rows.h"

#include <cmath>
#include <cstring>

namespace lumetra::filters {

namespace {

inline uint32_t pixelAt(const uint8_t *data, qsizetype index)
{
    uint32_t v;
    std::memcpy(&v, data + index * 4, 4);
    return v;
}

inline void setPixel(uint8_t *data, qsizetype index, uint32_t v) { std::memcpy(data + index * 4, &v, 4); }

// Blocks of max(4, round(min side / 60)) pixels from the top-left corner; each takes the colour
// of its top-left pixel. src and dst may be the same bytes: a block's top-left pixel keeps its own
// colour and is then never written, so it reads the same whether or not its row was already done.
void pixelateInto(const uint8_t *src, qsizetype stride, uint8_t *dst, int width, int height)
{
    const int block = std::max(4, static_cast<int>(std::lround(std::min(width, height) / 60.0)));
    const qsizetype row = static_cast<qsizetype>(width) * 4;
    parallelRows(width, height, [=](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            uint8_t *out = dst + y * row;
            const int topRow = y - y % block;
            if (topRow != y && topRow >= y0) { // the block's top row is done: every row below repeats it
                std::memcpy(out, dst + topRow * row, static_cast<size_t>(row));
                continue;
            }
            const uint8_t *top = src + topRow * stride;
            const bool same = out == top; // in place, on a block's top row
            for (int x = 0; x < width; x += block) {
                const uint32_t v = pixelAt(top, x);
                const int end = std::min(width, x + block);
                for (int i = same ? x + 1 : x; i < end; ++i)
                    setPixel(out, i, v);
            }
        }
    });
}

} // namespace

QByteArray pixelate(QByteArray bytes, int width, int height, double)
{
    uint8_t *data = bytesOf(bytes);
    pixelateInto(data, static_cast<qsizetype>(width) * 4, data, width, height);
    return bytes;
}

QByteArray pixelateFromSource(const uchar *pixels, qsizetype stride, int width, int height, double)
{
    QByteArray out = freshBuffer(static_cast<qsizetype>(width) * height * 4);
    pixelateInto(pixels, stride, bytesOf(out), width, height);
    return out;
}

// Hexagonal cells of size s = max(6, round(min side / 50)), centred on the picture's centre. The
// cells are the Voronoi cells of a triangular lattice of spacing s (the usual hexagonal pixelate):
// a pixel belongs to the nearest lattice point, found among the four corners of the lattice
// parallelogram around it, and takes the colour of the pixel under that point.
QByteArray hexagonPixelate(QByteArray bytes, int width, int height, double)
{
    const double size = std::max(6L, std::lround(std::min(width, height) / 50.0));
    const double rowStep = size * std::sqrt(3.0) / 2; // lattice rows: (size, 0) and (size / 2, rowStep)
    const double cx = width / 2.0, cy = height / 2.0;
    QByteArray out = freshBuffer(bytes.size());
    const uint8_t *src = bytesOf(bytes);
    uint8_t *dst = bytesOf(out);
    parallelRows(width, height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const double py = y + 0.5 - cy;
            const double v = py / rowStep;
            const double fv = std::floor(v);
            for (int x = 0; x < width; ++x) {
                const double px = x + 0.5 - cx;
                const double u = px / size - v / 2;
                const double fu = std::floor(u);
                double bestX = 0, bestY = 0, best = 1e300;
                for (int corner = 0; corner < 4; ++corner) {
                    const double a = fu + (corner & 1), b = fv + (corner >> 1);
                    const double lx = (a + b / 2) * size, ly = b * rowStep;
                    const double d = (lx - px) * (lx - px) + (ly - py) * (ly - py);
                    if (d < best) {
                        best = d;
                        bestX = lx;
                        bestY = ly;
                    }
                }
                const int sx = std::clamp(static_cast<int>(std::floor(bestX + cx)), 0, width - 1);
                const int sy = std::clamp(static_cast<int>(std::floor(bestY + cy)), 0, height - 1);
                setPixel(dst, static_cast<qsizetype>(y) * width + x, pixelAt(src, static_cast<qsizetype>(sy) * width + sx));
            }
        }
    });
    return out;
}

} // namespace lumetra::filters
