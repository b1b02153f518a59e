#pragma once
// The magic wand combined with an existing selection in pixel space: the selection is rasterised on
// the layer's pixel grid, joined with or cut by the wand's region there, and the result is traced
// once. Boolean operations on the traced outlines grow much faster than the pixel count and stall
// on large noisy regions; this stays linear.

#include "models/layers.h"

#include <QPainterPath>
#include <QPointF>
#include <optional>

namespace lumetra {

// The selection after a wand click at seed (layer pixel coordinates): with add, the selection
// joined with the region; otherwise with subtract, the selection minus the region; otherwise (or
// with no selection) the region alone. Document coordinates. Outlines follow the layer's pixel
// grid, so curved selection edges become pixel steps where they are combined.
QPainterPath wandSelection(const ImageLayer &layer, QPointF seed, double tolerance,
                           const std::optional<QPainterPath> &selection, bool add, bool subtract);

} // namespace lumetra
