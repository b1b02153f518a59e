#pragma once
// The colours the canvas paints with (0xAARRGGBB).

#include "models/color.h"

namespace lumetra::canvasColors {

constexpr Color kShade = 0x8A000000;       // drop shadow, crop shade, dark ring of the brush outline
constexpr Color kCheckerLight = 0xFFEDEDED;
constexpr Color kCheckerDark = 0xFFCFCFCF;
constexpr Color kGuide = 0xFFFF4FD8;
constexpr Color kAntsLine = 0xFF000000;
constexpr Color kAntsDash = 0xFFFFFFFF;
constexpr Color kPreview = 0xFFFFFFFF;     // previews, crop frame, light ring, handle fill
constexpr Color kPreviewEdge = 0xB0000000; // the dark edge under white preview lines
constexpr Color kThirds = 0x62FFFFFF;
constexpr Color kToolTrace = 0x73FFFFFF;   // eraser, blur and clone stroke preview
constexpr Color kTraceEdge = 0x73000000;   // its dark rim
constexpr Color kPixelGrid = 0x66808080;   // mid grey, seen on light and dark pixels alike

// Layer frame and handle rings: the accent mixed 35% of the way towards white.
Color handleColor();

} // namespace lumetra::canvasColors
