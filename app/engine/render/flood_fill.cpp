#include "render/flood_fill.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace lumetra {

namespace {

struct Pixel {
    std::uint8_t c[4];
};

inline Pixel pixelAt(const std::uint8_t *bytes, qsizetype index)
{
    Pixel p;
    std::memcpy(p.c, bytes + index * 4, 4);
    return p;
}

inline int distance(const Pixel &a, const Pixel &b)
{
    return std::abs(a.c[0] - b.c[0]) + std::abs(a.c[1] - b.c[1]) + std::abs(a.c[2] - b.c[2]) +
           std::abs(a.c[3] - b.c[3]);
}

} // namespace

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

int floodThreshold(double tolerance) { return int(std::lround(tolerance * 510)); }

FillMask floodMask(const QByteArray &rgbaBytes, int width, int height, int sx, int sy, double tolerance)
{
    if (width <= 0 || height <= 0)
        return {};
    const qsizetype count = qsizetype(width) * height;
    FillMask mask(size_t(count), 0);
    if (sx < 0 || sy < 0 || sx >= width || sy >= height || rgbaBytes.size() < count * 4)
        return mask;

    const auto *bytes = reinterpret_cast<const std::uint8_t *>(rgbaBytes.constData());
    const Pixel seed = pixelAt(bytes, qsizetype(sy) * width + sx);
    const int threshold = floodThreshold(tolerance);
    std::uint8_t *inside = mask.data();
    auto ok = [&](qsizetype i) { return !inside[i] && distance(pixelAt(bytes, i), seed) <= threshold; };

    // Indices, not coordinates: half the memory, and the row falls out of one division.
    std::vector<qsizetype> stack;
    stack.push_back(qsizetype(sy) * width + sx);
    while (!stack.empty()) {
        const qsizetype i = stack.back();
        stack.pop_back();
        if (!ok(i))
            continue;
        const qsizetype row = i / width;
        const qsizetype rowStart = row * width;
        const qsizetype rowEnd = rowStart + width - 1;
        qsizetype k = i;
        while (k > rowStart && ok(k - 1))
            --k;
        qsizetype j = i;
        while (j < rowEnd && ok(j + 1))
            ++j;
        std::memset(inside + k, 1, size_t(j - k + 1));
        for (qsizetype m = k; m <= j; ++m) {
            if (row > 0 && ok(m - width))
                stack.push_back(m - width);
            if (row < height - 1 && ok(m + width))
                stack.push_back(m + width);
        }
    }
    return mask;
}

QPainterPath maskToPath(const FillMask &mask, int width, int height)
{
    QPainterPath path;
    if (width <= 0 || height <= 0 || mask.size() < size_t(width) * size_t(height))
        return path;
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
                path.addRect(QRectF(QPointF(double(o.key / kKeyBase), o.startRow),
                                    QPointF(double(o.key % kKeyBase), y)));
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
    return path;
}

Image bucketFill(const ImageLayer &layer, QPointF seed, Color color,
                 const std::optional<QPainterPath> &selection, double tolerance)
{
    const int w = layer.image.width();
    const int h = layer.image.height();
    const QPainterPath region =
        maskToPath(floodMask(pixelBytes(layer.image), w, h, seedIndex(seed.x()), seedIndex(seed.y()),
                             tolerance),
                   w, h);
    QImage pixels = Image::newPixels(w, h);
    {
        QPainter painter(&pixels);
        painter.drawImage(0, 0, layer.image.qimage());
        painter.setRenderHint(QPainter::Antialiasing);
        if (selection)
            painter.setClipPath(layer.docToPixels().map(*selection));
        painter.fillPath(region, toQColor(color));
    }
    return Image(pixels);
}

} // namespace lumetra
