#include "ui/canvas/tool_gestures.h"

#include "ui/canvas/gestures/click_gesture.h"
#include "ui/canvas/gestures/freehand_gesture.h"
#include "ui/canvas/gestures/marquee_gesture.h"
#include "ui/canvas/gestures/pan_gesture.h"
#include "ui/canvas/gestures/polygon_gesture.h"
#include "ui/canvas/gestures/shape_gesture.h"
#include "ui/canvas/gestures/transform_gesture.h"

#include <QPainter>
#include <QPixmap>

namespace lumetra {

namespace {

const PanGesture pan;
const TransformGesture transform;
const MarqueeGesture marquee;
const FreehandGesture freehand;
const PolygonGesture polygon;
const ShapeGesture shape;
const ClickGesture click;

// A magnifying glass with a plus: the platform has no named zoom cursor.
QCursor zoomInCursor()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    for (const auto &[color, width] : {std::pair{QColor(255, 255, 255), 4.0}, std::pair{QColor(0, 0, 0), 1.6}}) {
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
        p.drawEllipse(QPointF(10, 10), 7, 7);
        p.drawLine(QPointF(15.5, 15.5), QPointF(21, 21));
        p.drawLine(QPointF(7, 10), QPointF(13, 10));
        p.drawLine(QPointF(10, 7), QPointF(10, 13));
    }
    p.end();
    return QCursor(pixmap, 10, 10);
}

} // namespace

const Gesture &panGesture() { return pan; }

const Gesture &gestureFor(Tool tool)
{
    switch (tool) {
    case Tool::move:
        return transform;
    case Tool::hand:
        return pan;
    case Tool::selRect:
    case Tool::selEllipse:
    case Tool::crop:
        return marquee;
    case Tool::selLasso:
    case Tool::brush:
    case Tool::airbrush:
    case Tool::eraser:
    case Tool::blur:
    case Tool::clone:
        return freehand;
    case Tool::selPolygon:
        return polygon;
    case Tool::line:
    case Tool::rect:
    case Tool::ellipse:
    case Tool::gradient:
        return shape;
    case Tool::wand:
    case Tool::pipette:
    case Tool::bucket:
    case Tool::text:
    case Tool::zoom:
        return click;
    }
    return click;
}

bool showsBrushOutline(Tool tool)
{
    return tool == Tool::brush || tool == Tool::airbrush || tool == Tool::eraser || tool == Tool::blur ||
           tool == Tool::clone;
}

QCursor cursorFor(Tool tool, bool panning)
{
    if (panning || tool == Tool::hand)
        return Qt::OpenHandCursor;
    if (tool == Tool::move)
        return Qt::SizeAllCursor;
    if (tool == Tool::text)
        return Qt::IBeamCursor;
    if (tool == Tool::zoom) {
        static const QCursor zoom = zoomInCursor();
        return zoom;
    }
    if (showsBrushOutline(tool))
        return Qt::BlankCursor;
    return Qt::CrossCursor;
}

} // namespace lumetra
