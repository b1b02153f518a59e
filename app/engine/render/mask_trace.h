#pragma once
// The outline of a mask as closed polygons along the pixel edges.

#include "render/flood_fill.h"

#include <QPainterPath>

namespace lumetra {

// Every boundary between inside and outside pixels, joined into closed polygons that run clockwise
// on screen around inside areas and anticlockwise around holes. Filled with either rule, the path
// covers exactly the pixels of value 1. Cost is linear in the pixel count, unlike a union of the
// mask's rectangles, which is far too slow on a large noisy region.
QPainterPath traceMask(const FillMask &mask, int width, int height);

} // namespace lumetra
