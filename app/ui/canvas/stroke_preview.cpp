#include "ui/canvas/stroke_preview.h"

#include "render/gaussian_blur.h"
#include "render/path_coverage.h"
#include "render/text/tinted_coverage.h"

#include <QPaintDevice>
#include <cmath>

namespace lumetra {

namespace {

bool samePaint(const StrokePaint &a, const StrokePaint &b)
{
    return a.color == b.color && a.width == b.width && a.blurSigma == b.blurSigma && a.erase == b.erase;
}

} // namespace

bool StrokePreview::matches(const QTransform &toDevice, QSize device, const StrokePaint &paint,
                            const std::vector<QPointF> &points, bool pen) const
{
    return !m_coverage.isNull() && m_toDevice == toDevice && m_coverage.size() == device && samePaint(m_paint, paint) &&
           m_drawn > 0 && points.size() >= m_drawn && points.front() == m_first && m_pen == pen;
}

void StrokePreview::start(const QTransform &toDevice, QSize device, const StrokePaint &paint)
{
    m_toDevice = toDevice;
    m_paint = paint;
    const double scale = std::sqrt(std::abs(toDevice.determinant()));
    // Below a third of a canvas pixel the soft edge cannot be told from anti-aliasing.
    m_sigma = paint.blurSigma * scale > 0.3 ? paint.blurSigma * scale : 0;
    m_reach = m_sigma > 0 ? int(std::ceil(4 * m_sigma)) + 1 : 0;
    m_drawn = 0;
    m_coverage = QImage(device, QImage::Format_Alpha8);
    m_coverage.fill(0);
    m_shown = QImage(device, QImage::Format_ARGB32_Premultiplied);
    m_shown.fill(Qt::transparent);
    m_touched = QRect();
}

void StrokePreview::refresh(QRect area)
{
    area &= m_coverage.rect();
    if (area.isEmpty())
        return;
    // The blur of the area needs the coverage up to its reach around it.
    const QRect source = area.adjusted(-m_reach, -m_reach, m_reach, m_reach) & m_coverage.rect();
    QImage blurred = m_coverage.copy(source);
    blurMask(blurred, m_sigma);
    QPainter shown(&m_shown);
    shown.setCompositionMode(QPainter::CompositionMode_Source);
    shown.drawImage(area.topLeft(), tinted(blurred, m_paint.color.rgba()), area.translated(-source.topLeft()));
}

void StrokePreview::paint(QPainter &p, const StrokePaint &paint, const std::vector<QPointF> &points,
                          const std::vector<PenDisc> &discs)
{
    if (points.empty())
        return;
    const QTransform toDevice = p.combinedTransform();
    const QSize device(p.device()->width(), p.device()->height());
    const bool pen = !discs.empty();
    if (!matches(toDevice, device, paint, points, pen)) {
        start(toDevice, device, paint);
        m_first = points.front();
        m_pen = pen;
    }
    if (pen && discs.size() > m_drawn) {
        // Around the new pieces only, from the last disc already drawn, with every piece that
        // reaches there: the pixels the stroke covers as a whole.
        const std::vector<PenDisc> device = mappedDiscs(discs, toDevice);
        const size_t from = m_drawn > 0 ? m_drawn - 1 : 0;
        const QRect changed =
            penBounds(device, from, device.size() - 1).toAlignedRect().adjusted(-2, -2, 2, 2) & m_coverage.rect();
        drawPenCoverage(m_coverage, QPoint(0, 0), device, changed);
        const QRect area = changed.adjusted(-m_reach, -m_reach, m_reach, m_reach) & m_coverage.rect();
        refresh(area);
        m_touched |= area;
        m_drawn = discs.size();
    } else if (!pen && points.size() > m_drawn) {
        // The new segments only, from the last point already drawn.
        const std::vector<QPointF> fresh(points.begin() + long(m_drawn > 0 ? m_drawn - 1 : 0), points.end());
        const QPainterPath path = pointsPath(fresh);
        const double half = paint.width / 2;
        const QRect changed = toDevice.mapRect(path.boundingRect().adjusted(-half, -half, half, half)).toAlignedRect()
                                  .adjusted(-2, -2, 2, 2) & m_coverage.rect();
        if (!changed.isEmpty()) {
            // Drawn apart, then merged by the larger coverage: where the new segments overlap the
            // old ones (a join, a crossing) the edge is as one stroke would have it.
            QImage part(changed.size(), QImage::Format_Alpha8);
            part.fill(0);
            {
                QPainter s(&part);
                s.setRenderHint(QPainter::Antialiasing);
                s.setTransform(toDevice * QTransform::fromTranslate(-changed.left(), -changed.top()));
                s.strokePath(path, QPen(Qt::black, paint.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            }
            joinCoverage(m_coverage, QPoint(0, 0), part, changed.topLeft());
        }
        const QRect area = changed.adjusted(-m_reach, -m_reach, m_reach, m_reach) & m_coverage.rect();
        refresh(area);
        m_touched |= area;
        m_drawn = points.size();
    }
    if (m_touched.isEmpty())
        return;
    p.save();
    p.resetTransform();
    p.setCompositionMode(paint.erase ? QPainter::CompositionMode_DestinationOut : QPainter::CompositionMode_SourceOver);
    p.drawImage(m_touched.topLeft(), m_shown, m_touched);
    p.restore();
}

} // namespace lumetra
