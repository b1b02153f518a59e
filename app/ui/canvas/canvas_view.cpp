#include "ui/canvas/canvas_view.h"

#include "render/render_error.h"
#include "settings/settings.h"

#include "controller/paint_ops.h"
#include "ui/canvas/key_state.h"
#include "ui/canvas/tool_gestures.h"
#include "ui/editor/tool_info.h"

#include <QGuiApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QTabletEvent>
#include <QWheelEvent>
#include <utility>

namespace lumetra {

using Drag = CanvasViewState::Drag;

namespace {

// Beyond this distance from the press, a secondary click becomes a drag.
constexpr double kClickSlop = 3;
// How long the wheel rests before the stretched frames of a wheel zoom give way to a sharp one.
constexpr int kWheelRestMs = 150;

} // namespace

CanvasView::CanvasView(EditorController &controller, QWidget *parent)
    : QWidget(parent), m_c(controller), m_painter(controller, m_state)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    connect(&m_c, &EditorController::changed, this, &CanvasView::controllerChanged);
    connect(&Settings::instance(), &Settings::changed, this, qOverload<>(&QWidget::update)); // the pixel grid
    connect(&m_c, &EditorController::documentReplaced, this, [this] {
        m_state.abandonGesture();
        m_toolAtRelease.reset(); // a new document starts with its own tool
        refreshCursor();
    });
    connect(&m_state, &CanvasViewState::changed, this, [this] {
        update();
        emit viewChanged();
    });
    connect(&KeyState::instance(), &KeyState::changed, this, [this] {
        refreshCursor();
        if (m_state.drag != Drag::none)
            update();
    });
    m_wheelRest.setSingleShot(true);
    m_wheelRest.setInterval(kWheelRestMs);
    connect(&m_wheelRest, &QTimer::timeout, this, [this] {
        m_painter.setQuickZoom(false);
        update();
    });
    refreshCursor();
}

void CanvasView::controllerChanged(Changes what)
{
    // A new, resized, cropped or turned document fits again; anything else keeps the view.
    if (what.testFlag(Change::document) && m_c.doc.docSize != m_state.docSize)
        m_state.layout(QSizeF(size()), m_c.doc.docSize);
    if (what.testFlag(Change::tool))
        refreshCursor();
    if (what & (Change::document | Change::selectedLayer | Change::selection | Change::tool))
        update();
}

void CanvasView::setToolWhenFree(Tool tool)
{
    if (m_state.drag != Drag::none || m_state.rightDown)
        m_toolAtRelease = tool;
    else
        m_c.setTool(tool);
}

void CanvasView::refreshCursor() { setCursor(cursorFor(m_c.options.tool, m_state.drag == Drag::pan || KeyState::instance().spaceHeld())); }

const Gesture &CanvasView::currentGesture() const
{
    return m_state.drag == Drag::pan ? panGesture() : gestureFor(m_c.options.tool);
}

void CanvasView::resizeEvent(QResizeEvent *)
{
    m_state.layout(QSizeF(size()), m_c.doc.docSize);
}

void CanvasView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    try {
        m_painter.paint(p, size(), devicePixelRatioF(), shift);
    } catch (const RenderError &) {
        // Out of memory for the view's rendering: the frame stays empty, the document is untouched,
        // and the next frame tries again. An exception must not leave a paint event.
    }
}

PointerEvent CanvasView::pointer(const QMouseEvent &event) const
{
    // Modifiers as they are at this event, never remembered from the press.
    const Qt::KeyboardModifiers mods = event.modifiers();
    return PointerEvent{event.position(), m_state.toDoc(event.position()), event.globalPosition().toPoint(),
                        mods.testFlag(Qt::ShiftModifier), mods.testFlag(Qt::AltModifier),
                        mods.testFlag(Qt::ControlModifier), m_penPressure};
}

void CanvasView::down(const QMouseEvent &event)
{
    CanvasViewState &s = m_state;
    const PointerEvent e = pointer(event);
    s.downScreen = e.screen;
    s.downDoc = s.lastDoc = e.doc;
    s.checkpointed = false;
    s.moved = false;
    GestureContext g{m_c, s, callbacks};
    const Qt::MouseButtons buttons = event.buttons();
    const bool panTool = toolInfo(m_c.options.tool).gesture == ToolGesture::pan;
    if (buttons == Qt::MiddleButton || KeyState::instance().spaceHeld() || panTool) {
        panGesture().press(g, e);
        refreshCursor();
    } else if (buttons == Qt::RightButton) {
        s.rightDown = true;
    } else if (buttons == Qt::LeftButton) {
        gestureFor(m_c.options.tool).press(g, e);
    }
    s.notify();
}

void CanvasView::tabletEvent(QTabletEvent *event)
{
    // The pen takes the mouse's road with its pressure; accepted, it makes no mouse event of its own.
    event->accept();
    QEvent::Type type = QEvent::MouseMove;
    if (event->type() == QEvent::TabletPress)
        type = QEvent::MouseButtonPress;
    else if (event->type() == QEvent::TabletRelease)
        type = QEvent::MouseButtonRelease;
    else if (event->type() != QEvent::TabletMove)
        return;
    if (type == QEvent::MouseButtonPress && !m_penDown && event->pointerType() == QPointingDevice::PointerType::Eraser &&
        m_c.options.tool != Tool::eraser) {
        m_toolUnderEraser = m_c.options.tool;
        m_c.setTool(Tool::eraser);
    }
    QMouseEvent mouse(type, event->position(), event->globalPosition(), event->button(), event->buttons(),
                      event->modifiers(), event->pointingDevice());
    m_penPressure = event->pressure();
    m_penDown = event->buttons() != Qt::NoButton;
    if (type == QEvent::MouseButtonPress)
        mousePressEvent(&mouse);
    else if (type == QEvent::MouseButtonRelease)
        mouseReleaseEvent(&mouse);
    else
        mouseMoveEvent(&mouse);
    m_penPressure.reset();
    if (!m_penDown && m_toolUnderEraser) {
        m_c.setTool(*m_toolUnderEraser);
        m_toolUnderEraser.reset();
    }
}

bool CanvasView::event(QEvent *event)
{
    // Mouse events a platform makes of the pen's own while it touches: the pen's events did the work.
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                       type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    if (mouse && m_penDown && !m_penPressure) {
        const QInputDevice::DeviceType device = static_cast<QMouseEvent *>(event)->pointingDevice()->type();
        if (device == QInputDevice::DeviceType::Stylus || device == QInputDevice::DeviceType::Airbrush) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void CanvasView::mousePressEvent(QMouseEvent *event)
{
    // A press while another button holds a gesture starts nothing new and leaves that gesture be.
    if (event->buttons() != event->button() && (m_state.drag != Drag::none || m_state.rightDown))
        return;
    down(*event);
}

void CanvasView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->buttons() != event->button())
        return;
    down(*event); // the second press first acts as a press
    if (event->button() == Qt::LeftButton && m_state.drag != Drag::pan) {
        GestureContext g{m_c, m_state, callbacks};
        gestureFor(m_c.options.tool).doubleClick(g, pointer(*event));
        m_state.notify();
    }
}

void CanvasView::mouseMoveEvent(QMouseEvent *event)
{
    CanvasViewState &s = m_state;
    const PointerEvent e = pointer(*event);
    if (event->buttons() == Qt::NoButton) {
        s.setHover(e.doc);
        return;
    }
    s.placeHover(e.doc);
    if (QLineF(e.screen, s.downScreen).length() > kClickSlop)
        s.moved = true;
    const QPointF previous = s.lastDoc;
    s.lastDoc = e.doc;
    GestureContext g{m_c, s, callbacks};
    currentGesture().move(g, e, previous);
    s.notify();
}

void CanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::NoButton)
        return; // the gesture ends with the last button
    up(*event);
}

void CanvasView::up(const QMouseEvent &event)
{
    CanvasViewState &s = m_state;
    const PointerEvent e = pointer(event);
    GestureContext g{m_c, s, callbacks};
    if (s.rightDown) {
        s.rightDown = false;
        if (!s.moved)
            secondaryClick(e);
    } else {
        QPointF end = s.lastDoc;
        if (e.shift && (s.drag == Drag::shape || s.drag == Drag::rect))
            end = constrain(s.downDoc, end, m_c.options.tool);
        if (s.drag != Drag::none && s.drag != Drag::pan)
            currentGesture().release(g, e, end);
    }
    s.drag = Drag::none;
    s.snapX = s.snapY = false;
    if (const std::optional<Tool> tool = std::exchange(m_toolAtRelease, std::nullopt))
        m_c.setTool(*tool);
    refreshCursor();
    s.notify();
}

void CanvasView::secondaryClick(const PointerEvent &e)
{
    switch (toolInfo(m_c.options.tool).secondaryClick) {
    case SecondaryClick::pickBackground:
        paintops::pipette(m_c, m_state.downDoc, true);
        break;
    case SecondaryClick::zoomOut:
        m_state.zoomBy(2.0 / 3, e.screen);
        break;
    case SecondaryClick::contextMenu:
        if (callbacks.onContextMenu)
            callbacks.onContextMenu(e.global);
        break;
    }
}

void CanvasView::wheelEvent(QWheelEvent *event)
{
    // Trackpad pans and pinches are not wheel turns: only a real wheel zooms.
    if (event->phase() != Qt::NoScrollPhase || event->pointingDevice()->type() == QInputDevice::DeviceType::TouchPad) {
        event->ignore();
        return;
    }
    m_painter.setQuickZoom(true);
    m_wheelRest.start();
    // Qt counts a turn away from the user as positive.
    m_state.wheel(-event->angleDelta().y(), event->position());
    event->accept();
}

void CanvasView::leaveEvent(QEvent *)
{
    m_state.setHover(std::nullopt);
}

} // namespace lumetra
