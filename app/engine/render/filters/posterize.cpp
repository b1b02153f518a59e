/*
 * Snaps colour bytes to the levels of posterizeTable, either in place or from strided source rows
 * into a new buffer. The in-place path needs no dimensions: it takes the pixel count from the byte
 * count and cuts it into artificial rows for parallelRows. Both paths cap colours at alpha.
 */
#include "render/filters/posterize.h"

#include "render/filters/kernels.h"
#include "render/filters/pixel_rows.h"
#include "render/filters/point_tables.h"

#include <array>
#include <cmath>

namespace lumetra::filters {

void posterizeBytes(QByteArray &bytes)
{
    const Table table = posterizeTable();
    const qsizetype pixels = bytes.size() / 4;
    uint8_t *data = bytesOf(bytes);
    // Bands of pixels rather than rows: the routine sees only bytes.
    const int rows = static_cast<int>(std::min<qsizetype>(pixels, 1 << 20));
    // For 3,000,000 pixels this passes width 2 and 1,048,576 rows; begin and end use the exact
    // count, so no pixel is dropped.
    parallelRows(static_cast<int>(pixels / std::max(1, rows)), rows, [&](int r0, int r1) {
        const qsizetype begin = pixels * r0 / std::max(1, rows), end = pixels * r1 / std::max(1, rows);
        for (uint8_t *p = data + begin * 4, *stop = data + end * 4; p < stop; p += 4) {
            const uint8_t a = p[3];
            p[0] = std::min(table[p[0]], a);
            p[1] = std::min(table[p[1]], a);
            p[2] = std::min(table[p[2]], a);
        }
    });
}

QByteArray posterizeFromSource(const uchar *pixels, qsizetype stride, int width, int height, double)
{
    return mapColoursFrom(pixels, stride, width, height, posterizeTable());
}

QByteArray posterize(QByteArray bytes, int, int, double)
{
    posterizeBytes(bytes);
    return bytes;
}

} // namespace lumetra::filters
