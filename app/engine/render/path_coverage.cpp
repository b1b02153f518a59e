#include "render/path_coverage.h"

#include "support/pixel_memory.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cmath>
#include <new>

namespace lumetra {

namespace {

// How far a flattened curve may stray from the true one, in device pixels.
constexpr float kFlatness = 0.05f;
// A curve is never cut in more pieces than this, however large it is drawn.
constexpr int kMostPieces = 1000;

struct Point {
    float x, y;
};

// Signed areas swept by the outline's edges, one cell per pixel plus two spare columns for edges
// on the right border; summing a row from the left gives each pixel's winding-weighted coverage.
// Coordinates are relative to the cells' top-left corner; floats hold them to a few thousandths
// of a pixel over any area a screen shows.
class Accumulator {
public:
    // Throws std::bad_alloc when the cells cannot be had.
    Accumulator(int width, int height)
        : m_width(width), m_height(height), m_stride(width + 2), m_memory(cellCount() * sizeof(float)),
          m_cells(static_cast<float *>(m_memory.data()))
    {
        std::fill(m_cells, m_cells + cellCount(), 0.0f);
    }

    void line(Point from, Point to)
    {
        float x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y;
        if (!(y0 != y1))
            return; // horizontal, or not a number
        float direction = 1;
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
            direction = -1;
        }
        if (!(y1 > 0) || !(y0 < float(m_height)))
            return;
        const float dxdy = (x1 - x0) / (y1 - y0);
        const float top = std::max(y0, 0.0f);
        const float bottom = std::min(y1, float(m_height));
        const float width = float(m_width);
        float x = x0 + (top - y0) * dxdy;
        const float end = x0 + (bottom - y0) * dxdy;
        int row = int(top);
        float rowTop = top;
        if (x >= 0 && end >= 0 && x < width && end < width && int(x) == int(end)) {
            // Within one column all the way down (stems, steep curves): two cells a row.
            const int column = int(x);
            float *cells = &m_cells[size_t(row) * size_t(m_stride) + size_t(column)];
            for (; rowTop < bottom; ++row, cells += m_stride) {
                const float rowBottom = std::min(float(row + 1), bottom);
                const float dy = (rowBottom - rowTop) * direction;
                const float next = x + dxdy * (rowBottom - rowTop);
                const float inside = 0.5f * (x + next) - float(column);
                cells[0] += dy - dy * inside;
                cells[1] += dy * inside;
                x = next;
                rowTop = rowBottom;
            }
            return;
        }
        x = std::clamp(x, 0.0f, width);
        for (; rowTop < bottom; ++row) {
            const float rowBottom = std::min(float(row + 1), bottom);
            const float dy = rowBottom - rowTop;
            const float next = std::clamp(x + dxdy * dy, 0.0f, width);
            span(&m_cells[size_t(row) * size_t(m_stride)], x, next, dy * direction);
            x = next;
            rowTop = rowBottom;
        }
    }

    // Row y's running sums: each pixel's winding-weighted coverage, in place of its cells.
    const float *sumRow(int y)
    {
        float *cells = &m_cells[size_t(y) * size_t(m_stride)];
        int x = 0;
        float sum = 0;
#if defined(__SSE2__)
        // Four at a time: each lane adds the lanes before it, then the sum carried from the left.
        __m128 carry = _mm_setzero_ps();
        for (; x + 4 <= m_width; x += 4) {
            __m128 v = _mm_loadu_ps(cells + x);
            v = _mm_add_ps(v, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 4)));
            v = _mm_add_ps(v, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 8)));
            v = _mm_add_ps(v, carry);
            _mm_storeu_ps(cells + x, v);
            carry = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3));
        }
        sum = _mm_cvtss_f32(carry);
#endif
        for (; x < m_width; ++x)
            cells[x] = sum += cells[x];
        return cells;
    }

private:
    // One row's piece of an edge, from x = a to x = b (in either order, both within 0..width),
    // dy high.
    static void span(float *cells, float a, float b, float dy)
    {
        const float left = std::min(a, b), right = std::max(a, b);
        const int first = int(left);
        const float leftFloor = float(first);
        if (right <= leftFloor + 1) { // within one pixel: split by where the edge crosses it on average
            const float inside = 0.5f * (a + b) - leftFloor;
            cells[first] += dy - dy * inside;
            cells[first + 1] += dy * inside;
            return;
        }
        // Across several pixels: the area right of the edge grows linearly, quadratically at the ends.
        const int last = int(right) + (right > float(int(right)));
        const float slope = 1 / (right - left);
        const float leftPart = left - leftFloor;
        const float firstArea = 0.5f * slope * (1 - leftPart) * (1 - leftPart);
        const float rightPart = right - float(last - 1);
        const float lastArea = 0.5f * slope * rightPart * rightPart;
        cells[first] += dy * firstArea;
        if (last == first + 2) {
            cells[first + 1] += dy * (1 - firstArea - lastArea);
        } else {
            const float secondArea = slope * (1.5f - leftPart);
            cells[first + 1] += dy * (secondArea - firstArea);
            for (int x = first + 2; x < last - 1; ++x)
                cells[x] += dy * slope;
            const float beforeLast = secondArea + float(last - first - 3) * slope;
            cells[last - 1] += dy * (1 - beforeLast - lastArea);
        }
        cells[last] += dy * lastArea;
    }

    size_t cellCount() const { return size_t(m_stride) * size_t(m_height); }

    int m_width;
    int m_height;
    int m_stride;
    PixelMemory m_memory; // pooled: a glyph seen through a strong zoom needs megabytes, for a moment
    float *m_cells;
};

// Feeds the path's edges, mapped to device pixels and moved by -offset, to the accumulator;
// every subpath is closed, as filling closes it.
void addEdges(Accumulator &edges, const QPainterPath &path, const QTransform &transform, QPointF offset)
{
    const float m11 = float(transform.m11()), m12 = float(transform.m12()), m21 = float(transform.m21()),
                m22 = float(transform.m22());
    const float dx = float(transform.dx() - offset.x()), dy = float(transform.dy() - offset.y());
    auto at = [&](int i) {
        const QPainterPath::Element &e = path.elementAt(i);
        const float x = float(e.x), y = float(e.y);
        return Point{m11 * x + m21 * y + dx, m12 * x + m22 * y + dy};
    };
    Point start{}, current{};
    bool open = false;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element &e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (open)
                edges.line(current, start);
            start = current = at(i);
            open = true;
        } else if (e.isLineTo()) {
            const Point to = at(i);
            edges.line(current, to);
            current = to;
        } else if (e.isCurveTo() && i + 2 < count) {
            const Point p0 = current, p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
            i += 2;
            // Cut in n pieces, a cubic strays at most 3/4 of its largest second difference / n².
            const float ax = p0.x - 2 * p1.x + p2.x, ay = p0.y - 2 * p1.y + p2.y;
            const float bx = p1.x - 2 * p2.x + p3.x, by = p1.y - 2 * p2.y + p3.y;
            const float bend = std::sqrt(std::max(ax * ax + ay * ay, bx * bx + by * by));
            const int pieces = std::clamp(int(std::ceil(std::sqrt(0.75f * bend / kFlatness))), 1, kMostPieces);
            for (int k = 1; k < pieces; ++k) {
                const float t = float(k) / float(pieces), u = 1 - t;
                const float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
                const Point to{w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y};
                edges.line(current, to);
                current = to;
            }
            edges.line(current, p3);
            current = p3;
        }
    }
    if (open)
        edges.line(current, start);
}

#if defined(__SSE2__)
// m + c·(255 − m)/255, rounded, on eight 16-bit lanes.
inline __m128i coat(__m128i c, __m128i m)
{
    __m128i added = _mm_add_epi16(_mm_mullo_epi16(c, _mm_sub_epi16(_mm_set1_epi16(255), m)), _mm_set1_epi16(128));
    added = _mm_srli_epi16(_mm_add_epi16(added, _mm_srli_epi16(added, 8)), 8);
    return _mm_add_epi16(m, added);
}

// Sixteen coverages (two halves of eight 16-bit lanes) coated onto sixteen mask bytes.
inline void coatSixteen(__m128i low, __m128i high, uchar *mask)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i *>(mask));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(mask),
                     _mm_packus_epi16(coat(low, _mm_unpacklo_epi8(m, zero)), coat(high, _mm_unpackhi_epi8(m, zero))));
}
#endif

inline uchar coated(int c, int m)
{
    const int added = c * (255 - m) + 128; // rounded / 255 without dividing
    return uchar(m + ((added + (added >> 8)) >> 8));
}

// Turns winding sums into coverage under the fill rule and adds it to the mask as another coat.
void mergeRow(const float *sums, uchar *mask, int count, bool oddEven)
{
    int x = 0;
#if defined(__SSE2__)
    // Sixteen pixels at a time; the same arithmetic as the rest of the row below.
    const __m128 one = _mm_set1_ps(1), two = _mm_set1_ps(2), half = _mm_set1_ps(0.5f), full = _mm_set1_ps(255);
    const __m128 sign = _mm_set1_ps(-0.0f);
    auto levels = [&](const float *at) {
        __m128 v = _mm_andnot_ps(sign, _mm_loadu_ps(at));
        if (oddEven) {
            const __m128 pairs = _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_mul_ps(v, half)));
            v = _mm_sub_ps(v, _mm_mul_ps(two, pairs));
            v = _mm_min_ps(v, _mm_sub_ps(two, v));
        }
        return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_min_ps(v, one), full), half));
    };
    for (; x + 16 <= count; x += 16)
        coatSixteen(_mm_packs_epi32(levels(sums + x), levels(sums + x + 4)),
                    _mm_packs_epi32(levels(sums + x + 8), levels(sums + x + 12)), mask + x);
#endif
    for (; x < count; ++x) {
        float coverage = std::abs(sums[x]);
        if (oddEven) {
            coverage -= 2 * float(int(coverage * 0.5f));
            coverage = std::min(coverage, 2 - coverage);
        }
        mask[x] = coated(int(std::min(coverage, 1.0f) * 255 + 0.5f), mask[x]);
    }
}

} // namespace

bool addPathCoverage(QImage &mask, QPoint origin, const QPainterPath &path, const QTransform &transform)
{
    if (!transform.isAffine() || mask.format() != QImage::Format_Alpha8)
        return false;
    if (path.isEmpty())
        return true;
    const QRectF reach = transform.mapRect(path.controlPointRect());
    if (!std::isfinite(reach.left() + reach.top() + reach.width() + reach.height()))
        return true; // nothing drawable
    const QRect box = QRect(QPoint(int(std::floor(std::max(reach.left(), -1e9))), int(std::floor(std::max(reach.top(), -1e9)))),
                            QPoint(int(std::ceil(std::min(reach.right(), 1e9))), int(std::ceil(std::min(reach.bottom(), 1e9)))))
                          .intersected(QRect(origin, mask.size()));
    if (box.isEmpty())
        return true;

    try {
        Accumulator edges(box.width(), box.height());
        addEdges(edges, path, transform, QPointF(box.topLeft()));
        const bool oddEven = path.fillRule() == Qt::OddEvenFill;
        for (int y = 0; y < box.height(); ++y)
            mergeRow(edges.sumRow(y), mask.scanLine(box.top() - origin.y() + y) + (box.left() - origin.x()), box.width(), oddEven);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

void addCoverage(QImage &mask, QPoint origin, const QImage &coverage, QPoint at)
{
    const QRect both = QRect(origin, mask.size()) & QRect(at, coverage.size());
    for (int y = both.top(); y <= both.bottom(); ++y) {
        const uchar *in = coverage.constScanLine(y - at.y()) + (both.left() - at.x());
        uchar *out = mask.scanLine(y - origin.y()) + (both.left() - origin.x());
        int x = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        for (; x + 16 <= both.width(); x += 16) {
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + x));
            coatSixteen(_mm_unpacklo_epi8(c, zero), _mm_unpackhi_epi8(c, zero), out + x);
        }
#endif
        for (; x < both.width(); ++x)
            out[x] = coated(in[x], out[x]);
    }
}

void joinCoverage(QImage &mask, QPoint origin, const QImage &coverage, QPoint at)
{
    const QRect both = QRect(origin, mask.size()) & QRect(at, coverage.size());
    for (int y = both.top(); y <= both.bottom(); ++y) {
        const uchar *in = coverage.constScanLine(y - at.y()) + (both.left() - at.x());
        uchar *out = mask.scanLine(y - origin.y()) + (both.left() - origin.x());
        for (int x = 0; x < both.width(); ++x)
            out[x] = std::max(out[x], in[x]);
    }
}

} // namespace lumetra
