#pragma once
// A family of tools that share one way of turning a press, moves and a release into operations,
// and of previewing the gesture in progress. Gestures keep no state of their own: everything a
// gesture tracks lives in CanvasViewState, so a screen rebuilt mid-gesture would show the same.

#include "controller/editor_controller.h"
#include "ui/canvas/canvas_view_state.h"
#include "ui/canvas/stroke_preview.h"

#include <QFuture>
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <functional>
#include <memory>

namespace lumetra {

class TextLayer;

// What the canvas hands on to the editor page.
struct CanvasCallbacks {
    std::function<void(const std::shared_ptr<TextLayer> &)> onEditText;
    std::function<void(QPoint globalPosition)> onContextMenu;
    // Receives the pixel work a gesture commits, whose failure the page reports.
    std::function<void(QFuture<void>)> onPixelWork;
};

// One pointer event, converted: canvas and document position, and the modifiers held right now.
struct PointerEvent {
    QPointF screen;
    QPointF doc;
    QPoint global;
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
};

struct GestureContext {
    EditorController &c;
    CanvasViewState &s;
    const CanvasCallbacks &callbacks;

    // Hands committed pixel work on; it leaves the layer unchanged when it fails.
    void settle(QFuture<void> work) const
    {
        if (callbacks.onPixelWork)
            callbacks.onPixelWork(std::move(work));
    }

    // Takes the controller's checkpoint at the first change of a gesture only: one undo step.
    void checkpointOnce()
    {
        if (!s.checkpointed) {
            c.checkpoint();
            s.checkpointed = true;
        }
    }
};

class Gesture {
public:
    virtual ~Gesture() = default;
    // Primary button pressed alone (the common fields of the state are already set).
    virtual void press(GestureContext &g, const PointerEvent &e) const = 0;
    // Pointer moved with a button held (lastDoc is already the new position; previous is the old).
    virtual void move(GestureContext &, const PointerEvent &, QPointF /*previous*/) const {}
    // Button released; end is lastDoc, constrained when Shift is held and the drag is a shape or rect.
    virtual void release(GestureContext &, const PointerEvent &, QPointF /*end*/) const {}
    virtual void doubleClick(GestureContext &, const PointerEvent &) const {}
    // The live preview, in document space under the view transform; stroke keeps a brush stroke's
    // rendering between frames.
    virtual void paintPreview(QPainter &, const EditorController &, const CanvasViewState &, bool /*shift*/,
                              StrokePreview &) const {}
    // What the tool shows over the selection outline, in canvas space; docRect is the document's
    // rectangle on the canvas.
    virtual void paintOverlay(QPainter &, const EditorController &, const CanvasViewState &, QRectF /*docRect*/) const {}
};

} // namespace lumetra
