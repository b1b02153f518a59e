#pragma once
// Line, rectangle, ellipse and gradient: dragged from press to release (Shift constrains), drawn
// only when longer than kMinLength canvas pixels.

#include "ui/canvas/gestures/gesture.h"

namespace lumetra {

class ShapeGesture final : public Gesture {
public:
    static constexpr double kMinLength = 2;

    void press(GestureContext &g, const PointerEvent &e) const override;
    void release(GestureContext &g, const PointerEvent &e, QPointF end) const override;
    void paintPreview(QPainter &p, const EditorController &c, const CanvasViewState &s, bool shift,
                      StrokePreview &stroke) const override;
};

} // namespace lumetra
