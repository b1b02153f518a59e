#pragma once
// The move tool: moving the layer under the pointer (with centre snapping), scaling it by its corner
// handle and rotating it by its rotation handle; one undo step per drag. A drag inside the
// selection on the selected image layer lifts its pixels into a floating piece instead (copied
// with Ctrl held at the press), which the same drags and handles then place, without an undo step
// until it is put down; a press beside the piece puts it down. A double click on a text layer opens its text for
// editing.

#include "ui/canvas/gestures/gesture.h"

namespace lumetra {

class TransformGesture final : public Gesture {
public:
    void press(GestureContext &g, const PointerEvent &e) const override;
    void move(GestureContext &g, const PointerEvent &e, QPointF previous) const override;
    void release(GestureContext &g, const PointerEvent &e, QPointF end) const override;
    void doubleClick(GestureContext &g, const PointerEvent &e) const override;
    // The floating piece's frame and handles, or the selected layer's while it is visible.
    void paintOverlay(QPainter &p, const EditorController &c, const CanvasViewState &s, QRectF docRect) const override;
};

} // namespace lumetra
