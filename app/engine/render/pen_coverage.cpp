/*
 * Rasterises a pen stroke by taking, at pixel centres, the signed distance to the cones that join
 * consecutive discs and turning it into 8-bit alpha. The drawing pass first clears the requested
 * area, then evaluates one cone per pair of neighbours over that pair's bounding box. With equal
 * strengths the results go straight into the mask. Otherwise a buffer keeps the nearest piece
 * found for a pixel, and coverage is written only after the last piece, because a later one may
 * still turn out nearer.
 */
#include "render/pen_coverage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace lumetra {

namespace {

// Marks a pixel no piece has claimed yet: larger than a real distance, so the first piece measured
// there replaces it, and above 0.5, so an unclaimed pixel stays zero in the final pass.
constexpr float kFar = 1e30f;

// Signed distance from p to one piece and the strength of the piece where p is nearest.
struct Reach {
    // Negative inside the piece, zero on its edge, in the units of the discs' space.
    float distance;
    float strength;
    float radius; // of the piece there
};

// Measures in a frame whose origin is the first centre and whose y runs along the axis. The cone
// is symmetric about that axis, so x can be an unsigned distance.
class Piece {
public:
    Piece(const PenDisc &a, const PenDisc &b) : m_a(a), m_b(b)
    {
        const QPointF d = b.centre - a.centre;
        m_length = std::hypot(d.x(), d.y());
        // A disc inside the other leaves only the larger one.
        m_round = m_length <= std::abs(a.radius - b.radius) || m_length < 1e-9;
        if (m_round) {
            if (b.radius > a.radius)
                m_a = b;
            return;
        }
        m_along = d / m_length;
        // Sine of the angle at which the sides taper: radii 5 and 2 with centres 5 apart give
        // slope 0.6 and cosine 0.8. Nested discs have returned above, so the slope lies strictly
        // between -1 and 1 and the cosine is never zero.
        m_slope = (a.radius - b.radius) / m_length;
        m_cosine = std::sqrt(1 - m_slope * m_slope);
    }

    Reach at(QPointF p) const
    {
        auto of = [](double distance, double strength, double radius) {
            return Reach{float(distance), float(strength), float(radius)};
        };
        const QPointF q = p - m_a.centre;
        if (m_round)
            return of(std::hypot(q.x(), q.y()) - m_a.radius, m_a.strength, m_a.radius);
        const double y = q.x() * m_along.x() + q.y() * m_along.y();
        const double x = std::abs(q.x() * m_along.y() - q.y() * m_along.x());
        // Where p lies against the tangents: beyond the first cap, the second, or along the side.
        const double k = -m_slope * x + m_cosine * y;
        if (k < 0)
            return of(std::hypot(x, y) - m_a.radius, m_a.strength, m_a.radius);
        if (k > m_cosine * m_length)
            return of(std::hypot(x, y - m_length) - m_b.radius, m_b.strength, m_b.radius);
        // k runs along the tangent, from 0 where it touches the first disc to cosine × length at
        // the second. In the 0.6 / 0.8 cone, the axis point y = 2.5 has k = 2 of 4, so t = 0.5,
        // the radius is 3.5 and the distance 2.5 × 0.6 − 5 = −3.5.
        const double t = k / (m_cosine * m_length);
        return of(x * m_cosine + y * m_slope - m_a.radius, m_a.strength + (m_b.strength - m_a.strength) * t,
                  m_a.radius + (m_b.radius - m_a.radius) * t);
    }

private:
    PenDisc m_a, m_b;
    double m_length = 0;
    bool m_round = false;
    QPointF m_along;
    double m_slope = 0, m_cosine = 1;
};

QRectF discBounds(const PenDisc &d)
{
    return QRectF(d.centre.x() - d.radius, d.centre.y() - d.radius, 2 * d.radius, 2 * d.radius);
}

} // namespace

std::vector<PenDisc> mappedDiscs(const std::vector<PenDisc> &discs, const QTransform &t)
{
    // The determinant is the square of a uniform scale, negative under a mirror: 9 and −9 both
    // give 3.
    const double scale = std::sqrt(std::abs(t.determinant()));
    std::vector<PenDisc> mapped;
    mapped.reserve(discs.size());
    for (const PenDisc &d : discs)
        mapped.push_back({t.map(d.centre), d.radius * scale, d.strength});
    return mapped;
}

QRectF penBounds(const std::vector<PenDisc> &discs, size_t first, size_t last)
{
    QRectF bounds;
    // last is inclusive, and indices past the end of the list are ignored.
    for (size_t i = first; i <= last && i < discs.size(); ++i)
        bounds |= discBounds(discs[i]);
    return bounds;
}

void drawPenCoverage(QImage &mask, QPoint origin, const std::vector<PenDisc> &discs, QRect area)
{
    area &= QRect(origin, mask.size());
    if (area.isEmpty() || mask.format() != QImage::Format_Alpha8)
        return;
    // The edge itself gives 0.5, and full coverage is reached half a pixel inside. A dot of radius
    // 0.25 centred on a pixel has distance −0.25, hence 0.75, which the cap lowers to 0.5.
    auto coverageOf = [](const Reach &r) {
        // A piece thinner than a pixel covers no pixel fully.
        const double coverage = std::clamp(0.5 - r.distance, 0.0, std::min(1.0, 2.0 * r.radius)) * r.strength;
        return uchar(std::lround(std::clamp(coverage, 0.0, 1.0) * 255));
    };
    // Shifted by the origin so that callers index the row with x in the discs' space.
    auto maskRow = [&](int y) { return mask.scanLine(y - origin.y()) - origin.x(); };
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::fill_n(maskRow(y) + area.left(), area.width(), uchar(0));
    // With no discs the predicate is never called, so discs[0] is not read.
    const bool even = std::all_of(discs.begin(), discs.end(), [&](const PenDisc &d) { return d.strength == discs[0].strength; });
    // Per pixel of the area, when strengths differ: the nearest piece so far. Rows are set up only
    // where pieces reach, between lo and hi.
    const size_t count = even ? 0 : size_t(area.width()) * size_t(area.height());
    // The array starts uninitialised, so an entry may be read only inside its row's lo to hi
    // range.
    std::unique_ptr<Reach[]> nearest(count ? new Reach[count] : nullptr);
    std::vector<int> lo(even ? 0 : size_t(area.height()), INT_MAX), hi(even ? 0 : size_t(area.height()), INT_MIN);
    // A single disc forms one piece with itself, which the cone treats as round.
    const size_t pieces = discs.size() > 1 ? discs.size() - 1 : discs.size();
    for (size_t i = 0; i < pieces; ++i) {
        const PenDisc &a = discs[i];
        const PenDisc &b = discs.size() > 1 ? discs[i + 1] : a;
        // One pixel of anti-aliasing beyond the edge.
        const QRect box = (discBounds(a) | discBounds(b)).adjusted(-1, -1, 1, 1).toAlignedRect() & area;
        if (box.isEmpty())
            continue;
        const Piece piece(a, b);
        for (int y = box.top(); y <= box.bottom(); ++y) {
            if (even) {
                // Evenly strong pieces: the stronger coverage is the nearer piece's.
                uchar *out = maskRow(y);
                for (int x = box.left(); x <= box.right(); ++x) {
                    const Reach r = piece.at(QPointF(x + 0.5, y + 0.5));
                    if (r.distance < 0.5)
                        out[x] = std::max(out[x], coverageOf(r));
                }
                continue;
            }
            const size_t j = size_t(y - area.top());
            Reach *row = nearest.get() + j * size_t(area.width()) - area.left();
            // The starting values INT_MAX and INT_MIN mean the row has not been touched.
            if (lo[j] > hi[j]) {
                std::fill(row + box.left(), row + box.right() + 1, Reach{kFar, 0, 0});
                lo[j] = box.left();
                hi[j] = box.right();
            } else {
                // The range must stay contiguous, so a gap between boxes is filled too: with 10 to
                // 20 set up, a box from 30 to 35 fills 21 to 35.
                if (box.left() < lo[j])
                    std::fill(row + box.left(), row + lo[j], Reach{kFar, 0, 0});
                if (box.right() > hi[j])
                    std::fill(row + hi[j] + 1, row + box.right() + 1, Reach{kFar, 0, 0});
                lo[j] = std::min(lo[j], box.left());
                hi[j] = std::max(hi[j], box.right());
            }
            for (int x = box.left(); x <= box.right(); ++x) {
                const Reach r = piece.at(QPointF(x + 0.5, y + 0.5));
                // On a tie the earlier piece stays.
                if (r.distance < row[x].distance)
                    row[x] = r;
            }
        }
    }
    // Both vectors are empty for even strengths, so nothing runs here then; an untouched row has
    // lo above hi and is skipped.
    for (size_t j = 0; j < lo.size(); ++j) {
        const Reach *row = nearest.get() + j * size_t(area.width()) - area.left();
        uchar *out = maskRow(area.top() + int(j));
        for (int x = lo[j]; x <= hi[j]; ++x)
            if (row[x].distance < 0.5)
                out[x] = coverageOf(row[x]);
    }
}

} // namespace lumetra
