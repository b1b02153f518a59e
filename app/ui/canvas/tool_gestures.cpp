/*
 * Turns a tool's entry in the tool table into a gesture object or a mouse cursor. The gestures are
 * constants that live as long as the program, so the references handed out stay valid, and tools
 * with the same gesture entry share one object.
 */
#include "ui/canvas/tool_gestures.h"

#include "ui/canvas/gestures/click_gesture.h"
#include "ui/canvas/gestures/freehand_gesture.h"
#include "ui/canvas/gestures/marquee_gesture.h"
#include "ui/canvas/gestures/pan_gesture.h"
#include "ui/canvas/gestures/polygon_gesture.h"
#include "ui/canvas/gestures/shape_gesture.h"
#include "ui/canvas/gestures/transform_gesture.h"
#include "ui/editor/tool_info.h"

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
    // The same strokes twice, wide white below thin black: a white rim of (4.0 − 1.6) / 2 = 1.2
    // pixels remains on each side, so the glass shows on dark and light pictures alike.
    for (const auto &[color, width] : {std::pair{QColor(255, 255, 255), 4.0}, std::pair{QColor(0, 0, 0), 1.6}}) {
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
        p.drawEllipse(QPointF(10, 10), 7, 7);
        p.drawLine(QPointF(15.5, 15.5), QPointF(21, 21));
        p.drawLine(QPointF(7, 10), QPointF(13, 10));
        p.drawLine(QPointF(10, 7), QPointF(10, 13));
    }
    p.end();
    // The hot spot is the centre of the lens, not the corner of the pixmap.
    return QCursor(pixmap, 10, 10);
}

} // namespace

const Gesture &panGesture() { return pan; }

const Gesture &gestureFor(Tool tool)
{
    switch (toolInfo(tool).gesture) {
    case ToolGesture::pan:
        return pan;
    case ToolGesture::transform:
        return transform;
    case ToolGesture::marquee:
        return marquee;
    case ToolGesture::freehand:
        return freehand;
    case ToolGesture::polygon:
        return polygon;
    case ToolGesture::shape:
        return shape;
    case ToolGesture::click:
        return click;
    }
    // Reached only by a value outside the cases above. There is no default label, so compilers
    // that check enum switches can report a missing case.
    return click;
}

QCursor cursorFor(Tool tool, bool panning)
{
    if (panning)
        return Qt::OpenHandCursor;
    switch (toolInfo(tool).cursor) {
    case ToolCursor::cross:
        return Qt::CrossCursor;
    case ToolCursor::sizeAll:
        return Qt::SizeAllCursor;
    case ToolCursor::openHand:
        return Qt::OpenHandCursor;
    case ToolCursor::textBeam:
        return Qt::IBeamCursor;
    case ToolCursor::zoomIn: {
        // Built on the first request and then kept. A QPixmap needs the GUI application to exist,
        // so this cannot be a namespace constant like the gestures.
        static const QCursor zoom = zoomInCursor();
        return zoom;
    }
    case ToolCursor::brushOutline:
        return Qt::BlankCursor;
    }
    return Qt::CrossCursor;
}

} // namespace lumetra
