#include "render/flood_fill.h"

#include "render/flood_fill_bits.h"
#include "render/simd.h"
#include "render/working_copy.h"

#include <QPainter>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace lumetra {

QByteArray pixelBytes(const Image &image)
{
    if (image.isNull() || image.bytesPerLine() != qsizetype(image.width()) * 4)
        return image.rgbaBytes();
    return QByteArray::fromRawData(reinterpret_cast<const char *>(image.constBits()),
                                   image.bytesPerLine() * image.height());
}

int seedIndex(double v)
{
    const double whole = std::floor(v);
    return whole >= 0 && whole < 1 << 30 ? int(whole) : -1;
}

int floodThreshold(double tolerance)
{
    // Held where the product stays an int: no two pixels differ by more than 4 × 255 anyway.
    return std::isnan(tolerance) ? 0 : int(std::lround(std::clamp(tolerance, -1.0, 4.0) * 510));
}

namespace {

// The region grown from the seed, or an empty one when the bytes do not hold the picture.
FloodBits floodRegion(const QByteArray &rgbaBytes, int width, int height, int sx, int sy, double tolerance)
{
    const bool whole = width > 0 && height > 0 && rgbaBytes.size() >= qsizetype(width) * height * 4;
    return FloodBits(reinterpret_cast<const std::uint8_t *>(rgbaBytes.constData()), width, height,
                     whole ? sx : -1, whole ? sy : -1, floodThreshold(tolerance));
}

FillMask maskOf(const FloodBits &region)
{
    FillMask mask(size_t(region.width()) * size_t(region.height()), 0);
    region.writeBytes(mask.data());
    return mask;
}

} // namespace

FillMask floodMask(const QByteArray &rgbaBytes, int width, int height, int sx, int sy, double tolerance)
{
    if (width <= 0 || height <= 0)
        return {};
    return maskOf(floodRegion(rgbaBytes, width, height, sx, sy, tolerance));
}

namespace {

// The rectangles of maskToPath, in the same order.
std::vector<QRect> maskRects(const FillMask &mask, int width, int height)
{
    std::vector<QRect> rects;
    if (width <= 0 || height <= 0 || mask.size() < size_t(width) * size_t(height))
        return rects;
    constexpr qint64 kKeyBase = 100000;
    struct Open {
        qint64 key;
        int startRow;
    };
    std::vector<Open> open, next;
    std::vector<qint64> runs, openKeys;
    for (int y = 0; y <= height; ++y) {
        runs.clear();
        if (y < height) {
            const std::uint8_t *row = mask.data() + size_t(y) * size_t(width);
            for (int x = 0; x < width;) {
                if (!row[x]) {
                    ++x;
                    continue;
                }
                const int x0 = x;
                while (x < width && row[x])
                    ++x;
                runs.push_back(x0 * kKeyBase + x);
            }
        }
        // runs is sorted by construction; open keeps insertion order, so look keys up in a sorted copy.
        next.clear();
        for (const Open &o : open) {
            if (std::binary_search(runs.begin(), runs.end(), o.key))
                next.push_back(o);
            else
                rects.push_back(QRect(QPoint(int(o.key / kKeyBase), o.startRow),
                                      QPoint(int(o.key % kKeyBase) - 1, y - 1)));
        }
        openKeys.clear();
        for (const Open &o : next)
            openKeys.push_back(o.key);
        std::sort(openKeys.begin(), openKeys.end());
        for (qint64 key : runs)
            if (!std::binary_search(openKeys.begin(), openKeys.end(), key))
                next.push_back({key, y});
        std::swap(open, next);
    }
    return rects;
}

} // namespace

QPainterPath maskToPath(const FillMask &mask, int width, int height)
{
    QPainterPath path;
    for (const QRect &r : maskRects(mask, width, height))
        path.addRect(QRectF(r));
    return path;
}

namespace {

// Source-over of one premultiplied colour on the region's pixels, row by row within its rows.
LUMETRA_HOT_LOOP void paintRegion(QImage &pixels, const FloodBits &region, Color color)
{
    const QColor c = toQColor(color);
    const unsigned a = unsigned(c.alpha());
    const unsigned src[4] = {(unsigned(c.red()) * a + 127) / 255, (unsigned(c.green()) * a + 127) / 255,
                             (unsigned(c.blue()) * a + 127) / 255, a};
    const unsigned keep = 255 - a;
    auto paint = [&](uchar *d) {
        for (int k = 0; k < 4; ++k)
            d[k] = uchar(src[k] + (d[k] * keep + 127) / 255);
    };
    for (int y = region.firstRow(); y <= region.lastRow(); ++y) {
        const std::uint64_t *bits = region.row(y);
        uchar *row = pixels.scanLine(y);
        for (int k = 0; k < region.wordsPerRow(); ++k) {
            uchar *word = row + size_t(k) * 64 * 4;
            if (bits[k] == ~std::uint64_t(0)) { // inside the region: no bit to look at
                for (int i = 0; i < 64; ++i)
                    paint(word + i * 4);
                continue;
            }
            for (std::uint64_t b = bits[k]; b; b &= b - 1)
                paint(word + std::countr_zero(b) * 4);
        }
    }
}

} // namespace

Image bucketFill(const ImageLayer &layer, QPointF seed, Color color,
                 const std::optional<QPainterPath> &selection, double tolerance)
{
    const int w = layer.image.width();
    const int h = layer.image.height();
    const FloodBits region = floodRegion(pixelBytes(layer.image), w, h, seedIndex(seed.x()), seedIndex(seed.y()), tolerance);
    QImage pixels = workingCopy(layer.image.qimage());
    if (pixels.format() != Image::kFormat)
        pixels.convertTo(Image::kFormat);
    if (!selection) {
        paintRegion(pixels, region, color);
        return Image(pixels);
    }
    {
        QPainter painter(&pixels);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(layer.docToPixels().map(*selection));
        // The region's rectangles do not overlap, so filling them one by one paints their union: the
        // same pixels as filling maskToPath's path, without rasterising a path of a million points.
        const QColor paint = toQColor(color);
        for (const QRect &r : maskRects(maskOf(region), w, h))
            painter.fillRect(r, paint);
    }
    return Image(pixels);
}

} // namespace lumetra
