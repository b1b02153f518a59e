#pragma once
// Which gesture family each tool uses, and its mouse cursor over the canvas.

#include "controller/tool.h"

#include <QCursor>

namespace lumetra {

class Gesture;

const Gesture &gestureFor(Tool tool);
const Gesture &panGesture();

// Tools whose cursor is hidden: the canvas draws the brush outline instead.
bool showsBrushOutline(Tool tool);

// The cursor over the canvas; `panning` while a pan is in progress.
QCursor cursorFor(Tool tool, bool panning);

} // namespace lumetra
