#pragma once
// The editing surface: shows the document under the view transform and turns pointer input into
// the editor's operations through the gesture of the current tool.

#include "controller/editor_controller.h"
#include "ui/canvas/canvas_painter.h"
#include "ui/canvas/canvas_view_state.h"
#include "ui/canvas/gestures/gesture.h"

#include <QTimer>
#include <optional>
#include <QWidget>

namespace lumetra {

class CanvasView : public QWidget {
    Q_OBJECT
public:
    CanvasView(EditorController &controller, QWidget *parent = nullptr);

    // The view transform and gesture: the page zooms through it and shows zoom and hoverDoc.
    CanvasViewState &state() { return m_state; }
    const CanvasViewState &state() const { return m_state; }

    // onEditText (double click on a text layer with the move tool) and onContextMenu (secondary click).
    CanvasCallbacks callbacks;

    QSize sizeHint() const override { return QSize(800, 600); }

    // Makes tool current at once, or once the gesture under way has been released and committed:
    // a tool letter pressed mid-drag must not take the drag away from the tool that started it.
    void setToolWhenFree(Tool tool);

signals:
    // Zoom, origin or hoverDoc may have changed (the page's status line listens).
    void viewChanged();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void tabletEvent(QTabletEvent *event) override;
    bool event(QEvent *event) override;
    void leaveEvent(QEvent *) override;

private:
    PointerEvent pointer(const QMouseEvent &event) const;
    void down(const QMouseEvent &event);
    void up(const QMouseEvent &event);
    // The secondary button released where it went down: what the tool table says for the tool.
    void secondaryClick(const PointerEvent &e);
    void controllerChanged(Changes what);
    void refreshCursor();
    const Gesture &currentGesture() const;

    EditorController &m_c;
    CanvasViewState m_state;
    CanvasPainter m_painter;
    // Ends the quick frames of a wheel zoom once the wheel rests.
    QTimer m_wheelRest;
    // While a pen event goes through the mouse's road: its pressure.
    std::optional<double> m_penPressure;
    bool m_penDown = false;
    // The tool the pen's eraser end took the place of while it touches.
    std::optional<Tool> m_toolUnderEraser;
    // The tool chosen while a button was held, made current at the release.
    std::optional<Tool> m_toolAtRelease;
};

} // namespace lumetra
