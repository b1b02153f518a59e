#pragma once
// Tools that act at the press and start no drag: magic wand, eyedropper, paint bucket, text and zoom.

#include "ui/canvas/gestures/gesture.h"

namespace lumetra {

class ClickGesture final : public Gesture {
public:
    static constexpr double kZoomIn = 1.5;

    void press(GestureContext &g, const PointerEvent &e) const override;
};

} // namespace lumetra
