#pragma once
// The page's one handle on the canvas: the widget it lays out, and the few things of the canvas
// state it uses (zoom, pointer position, the polygon under construction, the zoom commands, a tool
// chosen mid-drag). Every use tolerates the canvas state being absent (not built yet): zoom reads
// 100, commands do nothing.

#include "ui/canvas/gestures/gesture.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QPointF>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace lumetra {

class CanvasView;
class CanvasViewState;
class EditorController;
class TextLayer;

class CanvasLink : public QObject {
    Q_OBJECT
public:
    CanvasLink(EditorController &controller, QWidget *parent);

    QWidget *widget() const;
    // The canvas state, or nullptr while there is none.
    CanvasViewState *state() const;

    // The canvas zoom in percent, 100 while the canvas state is absent.
    double zoomPercent() const;
    // The pointer's document position while it is over the canvas.
    std::optional<QPointF> hoverDoc() const;

    void zoomBy(double factor);
    void fit();
    void actualSize();
    // A press, drag or stroke is under way: the document may be half way through a change.
    bool gestureActive() const;
    // Makes the tool current, at the release when a button is held on the canvas.
    void setTool(Tool tool);
    // Empties a polygon selection under construction; false when there was none.
    bool discardPolygon();

    void setCallbacks(CanvasCallbacks callbacks);

signals:
    // Zoom, origin or pointer position may have changed.
    void viewChanged();

private:
    EditorController &m_c;
    QPointer<CanvasView> m_view;
};

} // namespace lumetra
