#pragma once
// The lines of gesture previews: white over a dark edge, so that they show on light and dark
// pictures alike, as the selection outline does; one canvas pixel wide at every zoom.

#include "ui/canvas/canvas_colors.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace lumetra {

inline QPen previewPen(QColor color = QColor(255, 255, 255), double width = 1)
{
    QPen pen(color, width);
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A preview line: white, one canvas pixel wide, over a dark line three wide.
inline void strokePreview(QPainter &p, const QPainterPath &path)
{
    p.strokePath(path, previewPen(toQColor(canvasColors::kPreviewEdge), 3));
    p.strokePath(path, previewPen());
}

// Where the eraser, blur and clone stamp act: a light band as wide as the brush inside a dark rim
// of a canvas pixel and a half, drawn under p's document transform at zoom.
inline void traceBand(QPainter &p, const QPainterPath &path, double width, double zoom)
{
    const auto band = [](Color color, double w) { return QPen(toQColor(color), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); };
    p.strokePath(path, band(canvasColors::kTraceEdge, width + 3 / zoom));
    p.strokePath(path, band(canvasColors::kToolTrace, width));
}

} // namespace lumetra
