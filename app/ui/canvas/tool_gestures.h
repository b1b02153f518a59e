#pragma once
// The gesture and the mouse cursor the tool table gives each tool on the canvas.

#include "controller/tool.h"

#include <QCursor>

namespace lumetra {

class Gesture;

const Gesture &gestureFor(Tool tool);
const Gesture &panGesture();

// The cursor over the canvas; `panning` while a pan is in progress or the space bar is held.
QCursor cursorFor(Tool tool, bool panning);

} // namespace lumetra
