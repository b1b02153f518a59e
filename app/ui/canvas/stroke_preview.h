#pragma once
// A brush or airbrush stroke drawn live on the canvas with the paint of the committed stroke: the
// whole path as one coverage (crossings do not build up), its soft edge, its colour; a pen stroke
// with the pen coverage of its discs, as the committed one. While a drag only adds points, each
// frame draws just the new segments and re-blurs just around them.

#include "controller/paint_ops.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTransform>
#include <vector>

namespace lumetra {

class StrokePreview {
public:
    // Draws the stroke through points (document space, under p's transform) limited to p's device;
    // a pen stroke along its discs (penDiscs of the same points).
    void paint(QPainter &p, const StrokePaint &paint, const std::vector<QPointF> &points,
               const std::vector<PenDisc> &discs = {});

private:
    bool matches(const QTransform &toDevice, QSize device, const StrokePaint &paint,
                 const std::vector<QPointF> &points, bool pen) const;
    void start(const QTransform &toDevice, QSize device, const StrokePaint &paint);
    // Blurs and tints the coverage again over area (the pixels whose look may have changed).
    void refresh(QRect area);

    QTransform m_toDevice;
    StrokePaint m_paint;
    double m_sigma = 0;  // device pixels
    int m_reach = 0;     // device pixels a blur carries coverage
    size_t m_drawn = 0;  // points already in the coverage
    QPointF m_first;
    bool m_pen = false;
    QImage m_coverage;   // Alpha8, the hard stroke
    QImage m_shown;      // ARGB32 premultiplied, blurred and tinted
    QRect m_touched;     // everything the stroke covers in m_shown
};

} // namespace lumetra
