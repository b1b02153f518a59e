#pragma once
// Moving the view: the middle button, the space bar held, or the hand tool. No bounds, no undo step.

#include "ui/canvas/gestures/gesture.h"

namespace lumetra {

class PanGesture final : public Gesture {
public:
    void press(GestureContext &g, const PointerEvent &e) const override;
    void move(GestureContext &g, const PointerEvent &e, QPointF previous) const override;
};

} // namespace lumetra
