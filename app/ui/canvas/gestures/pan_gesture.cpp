/*
 * Drags the view by adding the pointer's whole canvas-space travel since the press to the origin
 * saved there.
 */
#include "ui/canvas/gestures/pan_gesture.h"

namespace lumetra {

void PanGesture::press(GestureContext &g, const PointerEvent &) const
{
    g.s.drag = CanvasViewState::Drag::pan;
    g.s.startOffset = g.s.origin;
}

void PanGesture::move(GestureContext &g, const PointerEvent &e, QPointF) const
{
    g.s.setOrigin(g.s.startOffset + (e.screen - g.s.downScreen));
}

} // namespace lumetra
