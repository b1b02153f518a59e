/*
 * Builds 256-entry lookup tables and runs pictures through them. A table is computed once, before
 * the rows are split, and the bands then share it read-only, so the cost of pow or round does not
 * grow with the picture. mapColoursFrom runs the same mapping into a new packed buffer.
 */
#include "render/filters/point_tables.h"

#include "render/filters/fresh_buffer.h"
#include "render/filters/pixel_rows.h"
#include "render/simd.h"

#include <cmath>

namespace lumetra::filters {

Table gammaTable(double exponent)
{
    Table table{};
    for (int c = 0; c < 256; ++c)
        table[c] = clampByte(255.0 * std::pow(c / 255.0, exponent)); // 0^0 = 1; 0^-g = inf → 255
    return table;
}

Table negateTable()
{
    Table table{};
    for (int c = 0; c < 256; ++c)
        table[c] = static_cast<std::uint8_t>(255 - c);
    return table;
}

Table posterizeTable()
{
    // Level 100 is 1.57 steps, which rounds to 2; 2 × 63.75 = 127.5 is then stored as 128.
    Table table{};
    for (int v = 0; v < 256; ++v)
        table[v] = clampByte(static_cast<int>(std::round(std::round(v / 63.75) * 63.75)));
    return table;
}

namespace {

LUMETRA_HOT_LOOP void mapRow(const std::uint8_t *src, std::uint8_t *dst, int width, const Table &table)
{
    for (int x = 0; x < width; ++x, src += 4, dst += 4) {
        // The source bytes are all loaded before the first store, so src may equal dst.
        const std::uint8_t a = src[3];
        const std::uint8_t r = table[src[0]], g = table[src[1]], b = table[src[2]];
        dst[0] = std::min(r, a);
        dst[1] = std::min(g, a);
        dst[2] = std::min(b, a);
        dst[3] = a;
    }
}

} // namespace

void mapColours(const std::uint8_t *src, qsizetype stride, std::uint8_t *dst, int width, int height,
                const Table &table)
{
    // Output rows are packed, so working in place needs stride equal to this; otherwise a row
    // would overwrite another row's source.
    const qsizetype row = qsizetype(width) * 4;
    parallelRows(width, height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            mapRow(src + stride * y, dst + row * y, width, table);
    });
}

QByteArray mapColoursFrom(const std::uint8_t *pixels, qsizetype stride, int width, int height, const Table &table)
{
    QByteArray out = freshBuffer(qsizetype(width) * height * 4);
    mapColours(pixels, stride, bytesOf(out), width, height, table);
    return out;
}

} // namespace lumetra::filters
