#include "render/pen_coverage.h"

#include <algorithm>
#include <cmath>

namespace lumetra {

namespace {

constexpr double kFar = 1e30;

// Signed distance from p to one piece and the strength of the piece where p is nearest.
struct Reach {
    double distance;
    double strength;
    double radius; // of the piece there
};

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
        m_slope = (a.radius - b.radius) / m_length;
        m_cosine = std::sqrt(1 - m_slope * m_slope);
    }

    Reach at(QPointF p) const
    {
        const QPointF q = p - m_a.centre;
        if (m_round)
            return {std::hypot(q.x(), q.y()) - m_a.radius, m_a.strength, m_a.radius};
        const double y = q.x() * m_along.x() + q.y() * m_along.y();
        const double x = std::abs(q.x() * m_along.y() - q.y() * m_along.x());
        // Where p lies against the tangents: beyond the first cap, the second, or along the side.
        const double k = -m_slope * x + m_cosine * y;
        if (k < 0)
            return {std::hypot(x, y) - m_a.radius, m_a.strength, m_a.radius};
        if (k > m_cosine * m_length)
            return {std::hypot(x, y - m_length) - m_b.radius, m_b.strength, m_b.radius};
        const double t = k / (m_cosine * m_length);
        return {x * m_cosine + y * m_slope - m_a.radius, m_a.strength + (m_b.strength - m_a.strength) * t,
                m_a.radius + (m_b.radius - m_a.radius) * t};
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
    for (size_t i = first; i <= last && i < discs.size(); ++i)
        bounds |= discBounds(discs[i]);
    return bounds;
}

void drawPenCoverage(QImage &mask, QPoint origin, const std::vector<PenDisc> &discs, QRect area)
{
    area &= QRect(origin, mask.size());
    if (area.isEmpty() || mask.format() != QImage::Format_Alpha8)
        return;
    // Per pixel of the area: the distance to the nearest piece so far, and that piece's strength
    // and radius there.
    const size_t count = size_t(area.width()) * size_t(area.height());
    std::vector<Reach> nearest(count, Reach{kFar, 0, 0});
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
            Reach *row = nearest.data() + size_t(y - area.top()) * size_t(area.width()) - area.left();
            for (int x = box.left(); x <= box.right(); ++x) {
                const Reach r = piece.at(QPointF(x + 0.5, y + 0.5));
                if (r.distance < row[x].distance)
                    row[x] = r;
            }
        }
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const Reach *row = nearest.data() + size_t(y - area.top()) * size_t(area.width());
        uchar *out = mask.scanLine(y - origin.y()) + (area.left() - origin.x());
        for (int x = 0; x < area.width(); ++x) {
            const Reach &r = row[x];
            // A piece thinner than a pixel covers no pixel fully.
            const double coverage = std::clamp(0.5 - r.distance, 0.0, std::min(1.0, 2 * r.radius)) * r.strength;
            out[x] = uchar(std::lround(std::clamp(coverage, 0.0, 1.0) * 255));
        }
    }
}

} // namespace lumetra
