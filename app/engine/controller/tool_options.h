#pragma once
// The current tool and the options every painting tool reads. The canvas previews a gesture with
// the same record the committed operation uses, so both draw alike. Values are not clamped here.

#include "controller/tool.h"
#include "models/color.h"

namespace lumetra {

struct ToolOptions {
    Tool tool = Tool::move;
    Color primary = 0xFF000000;
    Color secondary = 0xFFFFFFFF;
    double brushSize = 20;
    double opacity = 1;
    double hardness = 0.8;
    double tolerance = 0.12;
    bool fillShapes = false;
    bool strokeShapes = true;
    bool radialGradient = false;
    // What a pen's pressure sets in brush, airbrush and eraser strokes (a mouse presses fully).
    bool pressureSize = true;
    bool pressureOpacity = false;
};

} // namespace lumetra
