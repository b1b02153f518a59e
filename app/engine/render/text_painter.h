#pragma once
// Lays out and paints one text layer in its local space, centred on the origin: optional rounded
// box, outer outline, outline, fill (optional vertical gradient), shadows and glows under them,
// straight or set on an arc. Painting measures the block and stores it in layoutSize.

#include "models/layers.h"

#include <QPainter>

namespace lumetra {

void paintText(QPainter &surface, TextLayer &layer);

} // namespace lumetra
