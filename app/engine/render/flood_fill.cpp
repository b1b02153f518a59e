#include "render/flood_fill.h"

#include "render/parallel.h"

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

namespace {

// Per-pixel state while filling.
enum : std::uint8_t { dissimilar = 0, open = 1, filled = 2 };

// Marks every pixel similar to the seed as open, the others dissimilar: one pass over the bytes
// that both cores share and the compiler vectorises, so the fill below only reads one byte a pixel.
void classify(const std::uint8_t *bytes, std::uint8_t *state, int width, int height, Pixel seed, int threshold)
{
    parallelForPixels(height, width, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t *p = bytes + qsizetype(y) * width * 4;
            std::uint8_t *out = state + qsizetype(y) * width;
            for (int x = 0; x < width; ++x, p += 4) {
                const int d = std::abs(p[0] - seed.c[0]) + std::abs(p[1] - seed.c[1]) + std::abs(p[2] - seed.c[2]) +
                              std::abs(p[3] - seed.c[3]);
                out[x] = d <= threshold ? open : dissimilar;
            }
        }
    });
}

// A scanline fill: each popped index grows into its whole run of similar pixels, and only the first
// pixel of each similar run above and below is pushed, so the stack stays small. Indices, not
// coordinates: the row falls out of one division.
template <typename Index>
void fillRegion(std::uint8_t *state, Index width, Index height, Index seedIndex)
{
    auto ok = [&](Index i) { return state[i] == open; };

    std::vector<Index> stack{seedIndex};
    while (!stack.empty()) {
        const Index i = stack.back();
        stack.pop_back();
        if (!ok(i))
            continue;
        const Index row = i / width;
        const Index rowStart = row * width;
        const Index rowEnd = rowStart + width - 1;
        Index k = i;
        while (k > rowStart && ok(k - 1))
            --k;
        Index j = i;
        while (j < rowEnd && ok(j + 1))
            ++j;
        std::memset(state + k, filled, size_t(j - k + 1));
        for (const bool up : {true, false}) {
            if (up ? row == 0 : row == height - 1)
                continue;
            for (Index m = k; m <= j;) {
                const Index n = up ? m - width : m + width;
                if (!ok(n)) {
                    ++m;
                    continue;
                }
                stack.push_back(n);
                while (m <= j && ok(up ? m - width : m + width))
                    ++m;
            }
        }
    }
}

} // namespace

FillMask floodMask(const QByteArray &rgbaBytes, int width, int height, int sx, int sy, double tolerance)
{
    if (width <= 0 || height <= 0)
        return {};
    const qsizetype count = qsizetype(width) * height;
    FillMask mask(size_t(count), 0);
    if (sx < 0 || sy < 0 || sx >= width || sy >= height || rgbaBytes.size() < count * 4)
        return mask;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(rgbaBytes.constData());
    const qsizetype seed = qsizetype(sy) * width + sx;
    classify(bytes, mask.data(), width, height, pixelAt(bytes, seed), floodThreshold(tolerance));
    if (count <= qsizetype(UINT32_MAX))
        fillRegion<std::uint32_t>(mask.data(), width, height, std::uint32_t(seed));
    else
        fillRegion<qsizetype>(mask.data(), width, height, seed);
    for (std::uint8_t &m : mask)
        m = m == filled ? 1 : 0;
    return mask;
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

Image bucketFill(const ImageLayer &layer, QPointF seed, Color color,
                 const std::optional<QPainterPath> &selection, double tolerance)
{
    const int w = layer.image.width();
    const int h = layer.image.height();
    const std::vector<QRect> region =
        maskRects(floodMask(pixelBytes(layer.image), w, h, seedIndex(seed.x()), seedIndex(seed.y()),
                             tolerance),
                   w, h);
    QImage pixels = Image::newPixels(w, h);
    {
        QPainter painter(&pixels);
        painter.drawImage(0, 0, layer.image.qimage());
        painter.setRenderHint(QPainter::Antialiasing);
        if (selection)
            painter.setClipPath(layer.docToPixels().map(*selection));
        // The region's rectangles do not overlap, so filling them one by one paints their union: the
        // same pixels as filling maskToPath's path, without rasterising a path of a million points.
        const QColor paint = toQColor(color);
        for (const QRect &r : region)
            painter.fillRect(r, paint);
    }
    return Image(pixels);
}

} // namespace lumetra
