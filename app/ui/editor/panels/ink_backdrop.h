#pragma once
// The tile a small picture of text is drawn on: the theme's tile when it sets the letters off,
// else the tile of the other theme, so that white letters never sit on a light tile nor black
// letters on a dark one.

#include "models/layers.h"

namespace lumetra {

// The colour a style's letters mostly show: its box when it has one (the box is their ground),
// else its fill (the middle of a gradient), else its outline when the fill is clear.
Color inkOf(const TextLayerStyle &style);
// Light letters (by luma) get a dark tile, dark letters a light one, in the current accent.
Color tileBehind(Color ink);

} // namespace lumetra
