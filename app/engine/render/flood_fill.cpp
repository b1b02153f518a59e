#include "render/flood_fill.h"

#include "render/parallel.h"
#include "render/simd.h"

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

// Per-pixel state of a classified fill.
enum : std::uint8_t { dissimilar = 0, open = 1, filled = 2 };

// Marks every pixel similar to the seed as open, the others dissimilar: one pass over the bytes
// that both cores share and the compiler vectorises, so the fill below only reads one byte a pixel.
void classify(const std::uint8_t *bytes, std::uint8_t *state, int width, int height, std::uint32_t seedPixel, int threshold)
{
    std::uint8_t seed[4];
    std::memcpy(seed, &seedPixel, 4);
    parallelForPixels(height, width, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t *p = bytes + qsizetype(y) * width * 4;
            std::uint8_t *out = state + qsizetype(y) * width;
            for (int x = 0; x < width; ++x, p += 4) {
                const int d = std::abs(p[0] - seed[0]) + std::abs(p[1] - seed[1]) + std::abs(p[2] - seed[2]) +
                              std::abs(p[3] - seed[3]);
                out[x] = d <= threshold ? open : dissimilar;
            }
        }
    });
}

// A span fill: each span on the stack is a run already filled on its parent row, to be followed
// onto the next row in its direction. Each run found there is filled and followed on; only the
// parts of it that reach past the parent's ends can lead back, so only those are looked at on the
// parent's row again, and most pixels are read once. Marks with mark every pixel that passes ok and
// returns the rows the region spans. Indices, not coordinates: the row falls out of one division.
template <typename Index, typename Ok>
std::pair<int, int> fillRegion(std::uint8_t *state, std::uint8_t mark, Index width, Index height, Index seedIndex, Ok ok)
{
    struct Span {
        Index row, x1, x2; // the row to look at; the parent's run [x1, x2]
        bool down;
    };
    const Index seedRow = seedIndex / width;
    Index firstRow = seedRow, lastRow = seedRow;
    if (!ok(seedIndex))
        return {int(firstRow), int(lastRow)};
    std::vector<Span> stack;
    auto follow = [&](Index row, Index x1, Index x2, bool down) {
        if (down ? row + 1 < height : row > 0)
            stack.push_back({down ? row + 1 : row - 1, x1, x2, down});
    };
    // The run through base + x, filled; gives its last column. Eight pixels a step while they all
    // pass: most of a region lies inside long runs.
    auto fillRun = [&](Index base, Index l, Index x) {
        Index r = x;
        while (r + 8 < width && ok.all8(base + r + 1))
            r += 8;
        while (r + 1 < width && ok(base + r + 1))
            ++r;
        std::memset(state + base + l, mark, size_t(r - l + 1));
        return r;
    };
    auto extendLeft = [&](Index base, Index l) {
        while (l >= 8 && ok.all8(base + l - 8))
            l -= 8;
        while (l > 0 && ok(base + l - 1))
            --l;
        return l;
    };
    {
        const Index base = seedRow * width;
        Index l = extendLeft(base, seedIndex - base);
        const Index r = fillRun(base, l, seedIndex - base);
        follow(seedRow, l, r, false);
        follow(seedRow, l, r, true);
    }
    // First in, first out: spans are taken in the order they were found, along the region's growing
    // edge, so the rows they read are still in cache; deepest-first would jump back to rows long
    // since left and pay a cache miss per span.
    for (size_t next = 0; next < stack.size(); ++next) {
        if (next > 4096 && next * 2 > stack.size()) { // drop the spans already taken
            stack.erase(stack.begin(), stack.begin() + std::ptrdiff_t(next));
            next = 0;
        }
        const Span s = stack[next];
        const Index base = s.row * width;
        Index x = s.x1;
        bool filled = false;
        if (ok(base + x)) {
            // The run over the parent's first column may reach left past it: that part leads back.
            const Index l = extendLeft(base, x);
            const Index r = fillRun(base, l, x);
            filled = true;
            follow(s.row, l, r, s.down);
            if (l < s.x1)
                follow(s.row, l, s.x1 - 1, !s.down);
            if (r > s.x2)
                follow(s.row, s.x2 + 1, r, !s.down);
            x = r + 2; // r + 1 did not pass
        } else {
            ++x;
        }
        for (; x <= s.x2; ++x) {
            if (!ok(base + x))
                continue;
            const Index r = fillRun(base, x, x);
            filled = true;
            follow(s.row, x, r, s.down);
            if (r > s.x2)
                follow(s.row, s.x2 + 1, r, !s.down);
            x = r + 1; // and the loop's step skips r + 1, which did not pass
        }
        if (filled) {
            firstRow = std::min(firstRow, s.row);
            lastRow = std::max(lastRow, s.row);
        }
    }
    return {int(firstRow), int(lastRow)};
}

// The region's mask and the rows it spans (first > last when it is empty).
struct Region {
    FillMask mask;
    int firstRow = 0, lastRow = -1;
};

// What a fill may enter. Copies of the pointers, not references: the mask's byte stores may alias
// anything, and referenced values would be loaded again after each of them.
template <typename Index>
struct ExactColour {
    const std::uint8_t *mask;
    const std::uint32_t *pixels;
    std::uint32_t seed;

    bool operator()(Index i) const { return (pixels[i] == seed) & (mask[i] == 0); }
    // Pixels i … i + 7 all pass.
    bool all8(Index i) const
    {
        std::uint64_t marks, p[4];
        std::memcpy(&marks, mask + i, 8);
        std::memcpy(p, pixels + i, 32);
        const std::uint64_t two = std::uint64_t(seed) * 0x100000001ULL;
        return (marks | (p[0] ^ two) | (p[1] ^ two) | (p[2] ^ two) | (p[3] ^ two)) == 0;
    }
};

template <typename Index>
struct Classified {
    const std::uint8_t *mask;

    bool operator()(Index i) const { return mask[i] == open; }
    bool all8(Index i) const
    {
        std::uint64_t marks;
        std::memcpy(&marks, mask + i, 8);
        return marks == 0x0101010101010101ULL * open;
    }
};

template <typename Index>
std::pair<int, int> fillFrom(const std::uint8_t *bytes, std::uint8_t *mask, Index width, Index height, Index seed, int threshold)
{
    // Pixel rows are 32-bit aligned (an image's bits or a byte array's heap block).
    const auto *pixels = reinterpret_cast<const std::uint32_t *>(bytes);
    const std::uint32_t seedPixel = pixels[seed];
    if (threshold == 0) {
        // An exact colour reads only the region and its rim: one 32-bit compare a pixel, the mask
        // doubling as the visited mark. Captured by value, one branch: the mask's byte stores may
        // alias anything, and referenced captures would be loaded again after each of them.
        return fillRegion<Index>(mask, 1, width, height, seed, ExactColour<Index>{mask, pixels, seedPixel});
    }
    classify(bytes, mask, int(width), int(height), seedPixel, threshold);
    const auto rows = fillRegion<Index>(mask, filled, width, height, seed, Classified<Index>{mask});
    const size_t count = size_t(width) * size_t(height);
    for (size_t i = 0; i < count; ++i)
        mask[i] = mask[i] == filled;
    return rows;
}

Region floodRegion(const QByteArray &rgbaBytes, int width, int height, int sx, int sy, double tolerance)
{
    Region region;
    if (width <= 0 || height <= 0)
        return region;
    const qsizetype count = qsizetype(width) * height;
    region.mask.assign(size_t(count), 0);
    if (sx < 0 || sy < 0 || sx >= width || sy >= height || rgbaBytes.size() < count * 4)
        return region;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(rgbaBytes.constData());
    const qsizetype seed = qsizetype(sy) * width + sx;
    const int threshold = floodThreshold(tolerance);
    std::uint8_t *mask = region.mask.data();
    const auto rows = count <= qsizetype(UINT32_MAX)
                          ? fillFrom<std::uint32_t>(bytes, mask, width, height, std::uint32_t(seed), threshold)
                          : fillFrom<qsizetype>(bytes, mask, width, height, seed, threshold);
    region.firstRow = rows.first;
    region.lastRow = rows.second;
    return region;
}

} // namespace

FillMask floodMask(const QByteArray &rgbaBytes, int width, int height, int sx, int sy, double tolerance)
{
    return floodRegion(rgbaBytes, width, height, sx, sy, tolerance).mask;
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
LUMETRA_HOT_LOOP void paintRegion(QImage &pixels, const Region &region, Color color)
{
    const QColor c = toQColor(color);
    const unsigned a = unsigned(c.alpha());
    const unsigned src[4] = {(unsigned(c.red()) * a + 127) / 255, (unsigned(c.green()) * a + 127) / 255,
                             (unsigned(c.blue()) * a + 127) / 255, a};
    const unsigned keep = 255 - a;
    const int w = pixels.width();
    for (int y = region.firstRow; y <= region.lastRow; ++y) {
        const std::uint8_t *m = region.mask.data() + size_t(y) * size_t(w);
        uchar *row = pixels.scanLine(y);
        for (int x = 0; x < w; ++x) {
            if (!m[x])
                continue;
            uchar *d = row + x * 4;
            for (int k = 0; k < 4; ++k)
                d[k] = uchar(src[k] + (d[k] * keep + 127) / 255);
        }
    }
}

} // namespace

Image bucketFill(const ImageLayer &layer, QPointF seed, Color color,
                 const std::optional<QPainterPath> &selection, double tolerance)
{
    const int w = layer.image.width();
    const int h = layer.image.height();
    const Region region = floodRegion(pixelBytes(layer.image), w, h, seedIndex(seed.x()), seedIndex(seed.y()), tolerance);
    QImage pixels = pooledCopy(layer.image.qimage());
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
        for (const QRect &r : maskRects(region.mask, w, h))
            painter.fillRect(r, paint);
    }
    return Image(pixels);
}

} // namespace lumetra
