#include "render/draw_over_area.h"

#include "render/simd.h"

#include <QPainter>
#include <algorithm>

namespace lumetra {

namespace {

// Source-over of overlay pixels weighted by coverage: d = s·c + d·(1 − sa·c). An opaque pixel
// stays opaque whatever is drawn over it.
LUMETRA_HOT_LOOP void blendRow(uchar *dst, const uchar *src, const uchar *coverage, int count)
{
    for (int i = 0; i < count; ++i) {
        const unsigned c = coverage[i];
        if (!c)
            continue;
        const uchar *s = src + i * 4;
        uchar *d = dst + i * 4;
        unsigned sc[4];
        for (int k = 0; k < 4; ++k)
            sc[k] = (s[k] * c + 127) / 255;
        const unsigned keep = 255 - sc[3];
        for (int k = 0; k < 4; ++k)
            d[k] = uchar(sc[k] + (d[k] * keep + 127) / 255);
    }
}

bool anyCovered(const uchar *row, int from, int to)
{
    return std::any_of(row + from, row + to, [](uchar c) { return c != 0; });
}

} // namespace

Image drawOverArea(const Image &image, const QPainterPath &area, const std::function<Overlay(const QRect &tile)> &overlayFor)
{
    const QRect bounds = area.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1).intersected(QRect(QPoint(0, 0), image.size()));
    if (area.isEmpty() || bounds.isEmpty())
        return image;
    QImage out = image.qimage().copy();
    if (out.format() != Image::kFormat)
        out.convertTo(Image::kFormat);
    const int T = kOverlayTile;
    // The area's coverage one band of tiles at a time, in one reused strip.
    QImage band(bounds.width(), T, QImage::Format_Alpha8);
    for (int top = bounds.top(); top <= bounds.bottom(); top += T) {
        const int rows = std::min(T, bounds.bottom() + 1 - top);
        band.fill(0);
        {
            QPainter p(&band);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(-bounds.left(), -top);
            p.fillPath(area, Qt::black);
        }
        for (int left = bounds.left(); left <= bounds.right(); left += T) {
            const int cols = std::min(T, bounds.right() + 1 - left);
            const int bx = left - bounds.left();
            bool touched = false;
            for (int y = 0; y < rows && !touched; ++y)
                touched = anyCovered(band.constScanLine(y), bx, bx + cols);
            if (!touched)
                continue;
            const QRect tile(left, top, cols, rows);
            const Overlay overlay = overlayFor(tile);
            // The part of the tile the picture reaches.
            const QRect reach = tile.intersected(QRect(overlay.origin, overlay.picture.size()));
            if (reach.isEmpty())
                continue;
            for (int y = reach.top(); y <= reach.bottom(); ++y) {
                const uchar *src = overlay.picture.constScanLine(y - overlay.origin.y()) + (reach.left() - overlay.origin.x()) * 4;
                const uchar *coverage = band.constScanLine(y - top) + (reach.left() - bounds.left());
                blendRow(out.scanLine(y) + reach.left() * 4, src, coverage, reach.width());
            }
        }
    }
    return Image(out);
}

} // namespace lumetra
