// Geometry and paints shared by the committed paint operations and the canvas preview.

#include "controller/paint_ops.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace lumetra {

// Lengths stay in document units; paintStroke divides the blur by the layer's scale, so the edge
// looks equally soft on a scaled layer.
StrokePaint strokePaint(const ToolOptions &o, Tool tool)
{
    const bool airbrush = tool == Tool::airbrush;
    const double factor = airbrush ? o.opacity * 0.4 : o.opacity;
    // The airbrush ignores hardness: size 20 gives 9. For other tools hardness 1 means no blur,
    // and size 20 at hardness 0.5 gives 5.
    const double sigma = airbrush ? o.brushSize * 0.45 : (1 - o.hardness) * o.brushSize * 0.5;
    StrokePaint paint;
    paint.width = o.brushSize;
    // A blur of 0.3 or less counts as a hard edge, so paintStroke needs no margin around its
    // tiles.
    paint.blurSigma = sigma > 0.3 ? sigma : 0;
    paint.erase = tool == Tool::eraser;
    if (paint.erase) {
        // Erasing reads only the alpha of this colour, so the black never shows.
        paint.color = QColor(0, 0, 0);
        paint.color.setAlphaF(float(factor));
    } else {
        paint.color = toQColor(o.primary);
        paint.color.setAlphaF(float(paint.color.alphaF() * factor));
    }
    return paint;
}

QPainterPath pointsPath(const std::vector<QPointF> &points)
{
    QPainterPath path;
    if (points.empty())
        return path;
    path.moveTo(points.front());
    // A lone move has no segment to stroke, so a click would otherwise leave no mark.
    if (points.size() == 1)
        path.lineTo(points.front() + QPointF(0.01, 0));
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    return path;
}

QPainterPath brushArea(const std::vector<QPointF> &points, double size)
{
    QPainterPath area;
    // Neighbouring circles overlap, and the default odd-even rule would punch holes where two of
    // them cross.
    area.setFillRule(Qt::WindingFill);
    if (points.empty())
        return area;
    const double r = size / 2;
    area.addEllipse(points.front(), r, r);
    for (size_t i = 1; i < points.size(); ++i) {
        const QPointF prev = points[i - 1], cur = points[i];
        const double d = std::hypot(cur.x() - prev.x(), cur.y() - prev.y());
        // With size 20, points 12 apart give ceil(12 / 5) = 3 circles, 4 apart, the last one on
        // cur. A repeated point gives 0 and adds none.
        const int n = int(std::ceil(d / (size / 4)));
        for (int j = 1; j <= n; ++j)
            area.addEllipse(prev + (cur - prev) * (double(j) / n), r, r);
    }
    return area;
}

QPointF constrain(QPointF start, QPointF end, Tool tool)
{
    const QPointF d = end - start;
    // Snaps to the nearest 45° and keeps the drag's length: an offset of (10, 3), about 17°,
    // becomes roughly (10.44, 0).
    if (tool == Tool::line || tool == Tool::gradient) {
        const double step = std::numbers::pi / 4;
        const double angle = std::round(std::atan2(d.y(), d.x()) / step) * step;
        const double length = std::hypot(d.x(), d.y());
        return start + QPointF(std::cos(angle), std::sin(angle)) * length;
    }
    // The longer side wins and each axis keeps its direction: (30, -12) becomes (30, -30). An axis
    // with no movement stays at 0.
    const double side = std::max(std::abs(d.x()), std::abs(d.y()));
    auto sign = [](double v) { return double((v > 0) - (v < 0)); };
    return start + QPointF(sign(d.x()) * side, sign(d.y()) * side);
}

void drawShape(QPainter &p, const ToolOptions &o, Tool tool, QPointF start, QPointF end)
{
    const QRectF rect = QRectF(start, end).normalized();
    QColor strokeColor = toQColor(o.primary);
    strokeColor.setAlphaF(float(strokeColor.alphaF() * o.opacity));
    QPen pen(strokeColor, std::max(o.brushSize / 4, 1.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // With an outline the fill takes the secondary colour, so the two can be told apart; without
    // one it takes the primary.
    QColor fillColor = toQColor(o.strokeShapes ? o.secondary : o.primary);
    fillColor.setAlphaF(float(o.opacity)); // replaces the colour's own alpha

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    switch (tool) {
    case Tool::line:
        p.setPen(pen);
        p.drawLine(start, end);
        break;
    case Tool::rect:
    case Tool::ellipse: {
        QPainterPath shape;
        if (tool == Tool::rect)
            shape.addRect(rect);
        else
            shape.addEllipse(rect);
        if (o.fillShapes)
            p.fillPath(shape, fillColor);
        // With both switches off the outline is still drawn, so the shape is not lost.
        if (o.strokeShapes || !o.fillShapes)
            p.strokePath(shape, pen);
        break;
    }
    case Tool::gradient: {
        QGradient gradient;
        if (o.radialGradient) {
            // At least 1, so a click without a drag still has a usable radius.
            const double r = std::max(std::hypot(end.x() - start.x(), end.y() - start.y()), 1.0);
            gradient = QRadialGradient(start, r);
        } else {
            gradient = QLinearGradient(start, end);
        }
        gradient.setColorAt(0, toQColor(o.primary));
        gradient.setColorAt(1, toQColor(o.secondary));
        gradient.setSpread(QGradient::PadSpread); // constant beyond both ends
        p.setOpacity(o.opacity);
        // The rectangle only has to exceed the canvas; the painter's clip and its device limit
        // what is really filled.
        p.fillRect(QRectF(QPointF(-100000, -100000), QPointF(100000, 100000)), gradient);
        break;
    }
    default:
        break;
    }
    p.restore();
}

} // namespace lumetra
