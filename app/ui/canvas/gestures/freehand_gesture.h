#pragma once
// Freehand point collection: the painting tools (brush, airbrush, eraser, blur, clone stamp; Alt
// with the clone stamp sets its source, which the preview marks with a cross) and the lasso.
// Points closer than kPointSpacing canvas pixels to the last kept one are dropped. Shift at the
// press starts the stroke with a straight line from where the last stroke ended.

#include "ui/canvas/gestures/gesture.h"

namespace lumetra {

class FreehandGesture final : public Gesture {
public:
    static constexpr double kPointSpacing = 1.5;
    // How far the clone source's cross reaches on either side, in canvas pixels.
    static constexpr double kSourceReach = 8;

    void press(GestureContext &g, const PointerEvent &e) const override;
    void move(GestureContext &g, const PointerEvent &e, QPointF previous) const override;
    void release(GestureContext &g, const PointerEvent &e, QPointF end) const override;
    void paintPreview(QPainter &p, const EditorController &c, const CanvasViewState &s, bool shift,
                      StrokePreview &stroke) const override;

private:
    // The stroke or the lasso drawn so far.
    static void paintPoints(QPainter &p, const EditorController &c, const CanvasViewState &s, StrokePreview &stroke);
};

} // namespace lumetra
