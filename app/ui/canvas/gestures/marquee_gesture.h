#pragma once
// Rectangle and ellipse selections and the crop frame: a dragged rectangle, square with Shift. A
// press inside the selection (no modifier) moves the selection outline instead; a plain click
// clears the selection.

#include "ui/canvas/gestures/gesture.h"

namespace lumetra {

class MarqueeGesture final : public Gesture {
public:
    static constexpr double kMinSize = 3; // canvas pixels, in either direction

    void press(GestureContext &g, const PointerEvent &e) const override;
    void move(GestureContext &g, const PointerEvent &e, QPointF previous) const override;
    void release(GestureContext &g, const PointerEvent &e, QPointF end) const override;
    void paintPreview(QPainter &p, const EditorController &c, const CanvasViewState &s, bool shift,
                      StrokePreview &stroke) const override;
    // The crop frame, once there is one.
    void paintOverlay(QPainter &p, const EditorController &c, const CanvasViewState &s, QRectF docRect) const override;
};

} // namespace lumetra
