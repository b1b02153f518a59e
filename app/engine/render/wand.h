#pragma once
// The magic wand: the region around a seed pixel as a selection outline.

#include "models/layers.h"

#include <QPainterPath>
#include <QPointF>

namespace lumetra {

// The outline of the region around seed (layer pixel coordinates) in document coordinates: it
// follows the layer's position, scale, rotation and mirroring. Empty for a seed outside the image.
QPainterPath magicWand(const ImageLayer &layer, QPointF seed, double tolerance);

} // namespace lumetra
