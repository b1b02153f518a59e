/*
 * Enlarges document pixels into squares by nearest neighbour. crispSource decides which document
 * pixel a device pixel shows, and the other functions build on it, so edges, the source rectangle
 * to render and the enlarged picture agree. enlargeCrisp looks up the source columns once, then
 * fills rows in parallel.
 */
#include "render/crisp_pixels.h"

#include "render/parallel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace lumetra {

namespace {

// One premultiplied R, G, B, A pixel as the screen's 0xAARRGGBB.
inline quint32 screenOrder(const uchar *rgba)
{
    // Built by shifts, so the word's value is the same on either byte order: bytes 10, 20, 30, FF
    // in hex give 0xFF102030.
    return (quint32(rgba[3]) << 24) | (quint32(rgba[0]) << 16) | (quint32(rgba[1]) << 8) | quint32(rgba[2]);
}

} // namespace

// Samples at the device pixel's centre. At zoom 2.5, devices 0 and 1 show pixel 0, and 2 to 4 show
// pixel 1.
int crispSource(int device, double zoom) { return int(std::floor((device + 0.5) / zoom)); }

int crispEdge(int pixel, double zoom)
{
    // The closed form, nudged where rounding makes it disagree with crispSource.
    int edge = int(std::ceil(pixel * zoom - 0.5));
    // Ends on the first device pixel showing this document pixel: at zoom 2.5, pixel 2 starts at
    // 5.
    while (crispSource(edge, zoom) < pixel)
        ++edge;
    while (crispSource(edge - 1, zoom) >= pixel)
        --edge;
    return edge;
}

QRect crispSourceRect(QRect region, double zoom, QRect docGrid)
{
    if (region.isEmpty() || docGrid.isEmpty())
        return {};
    // Rounding can make the zoomed grid reach past the document: a width of 10.4 at zoom 2.5 gives
    // 26 device columns, and column 25 maps to pixel 10, clamped to 9.
    auto clampX = [&](int x) { return std::clamp(x, docGrid.left(), docGrid.right()); };
    auto clampY = [&](int y) { return std::clamp(y, docGrid.top(), docGrid.bottom()); };
    return QRect(QPoint(clampX(crispSource(region.left(), zoom)), clampY(crispSource(region.top(), zoom))),
                 QPoint(clampX(crispSource(region.right(), zoom)), clampY(crispSource(region.bottom(), zoom))));
}

void enlargeCrisp(QImage &target, QRect targetRegion, QRect area, const QImage &source, QRect sourceRegion,
                  double zoom, QRect docGrid)
{
    area &= targetRegion;
    if (area.isEmpty() || source.isNull() || docGrid.isEmpty())
        return;
    // Which source column each device column of the area shows, counted from the source's left.
    std::vector<int> columns(size_t(area.width()));
    for (int x = area.left(); x <= area.right(); ++x) {
        const int column = std::clamp(crispSource(x, zoom), docGrid.left(), docGrid.right());
        // Clamped again to the source image, so a column outside sourceRegion repeats its edge
        // pixel instead of reading beyond the row.
        columns[size_t(x - area.left())] = std::clamp(column - sourceRegion.left(), 0, source.width() - 1);
    }
    auto sourceRow = [&](int y) {
        const int row = std::clamp(crispSource(y, zoom), docGrid.top(), docGrid.bottom());
        return std::clamp(row - sourceRegion.top(), 0, source.height() - 1);
    };
    const size_t bytes = size_t(area.width()) * 4;
    const int left = area.left() - targetRegion.left();
    parallelForPixels(area.height(), area.width(), [&](int begin, int end) {
        // Starts anew for each range, so a row is copied only from one this range has already
        // finished. No source row is -1, so the first is always converted.
        int previous = -1;
        quint32 *previousRow = nullptr;
        for (int i = begin; i < end; ++i) {
            const int y = area.top() + i;
            auto *out = reinterpret_cast<quint32 *>(target.scanLine(y - targetRegion.top())) + left;
            const int row = sourceRow(y);
            if (row == previous) {
                std::memcpy(out, previousRow, bytes); // the same document row: a copy of the row above
            } else {
                const uchar *in = source.constScanLine(row);
                for (size_t x = 0; x < columns.size(); ++x)
                    out[x] = screenOrder(in + size_t(columns[x]) * 4);
            }
            previous = row;
            previousRow = out;
        }
    });
}

} // namespace lumetra
