#pragma once
// The polygon selection: each press adds a vertex; a press near the first vertex (once there are
// three) or a double click closes it into the selection.

#include "ui/canvas/gestures/gesture.h"

namespace lumetra {

class PolygonGesture final : public Gesture {
public:
    static constexpr double kCloseDistance = 10; // canvas pixels

    void press(GestureContext &g, const PointerEvent &e) const override;
    void doubleClick(GestureContext &g, const PointerEvent &e) const override;

    // Adds the polygon (three vertices or more) to the selection; empties it in every case.
    static void closePolygon(GestureContext &g, const PointerEvent &e);
};

} // namespace lumetra
