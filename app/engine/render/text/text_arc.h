#pragma once
// Curved text: one line set character by character along a circular arc. A positive curve bends
// it like an arch, a negative one like a bowl; curve 1 and −1 are mirror images of one size.

#include "models/layers.h"
#include "render/text/text_layout.h"
#include "render/text/text_style.h"

#include <QSizeF>
#include <QTransform>
#include <vector>

namespace lumetra {

struct ArcText {
    // Each user-perceived character laid out alone, its top-left corner at the origin…
    std::vector<LaidOutText> characters;
    // …and where it goes: from the character's coordinates to the layer's local space.
    std::vector<QTransform> placements;
    // Arc width plus a line, by 1.2 lines plus the arc's rise, plus outlines on every side.
    QSizeF layoutSize;
};

// Lays the layer's text (line breaks become spaces) on the arc of its curve. outlineReach is how
// far the outlines reach beyond the glyphs (outline plus second outline width).
ArcText layOutOnArc(const TextLayer &layer, const TextStyle &style, double outlineReach);

} // namespace lumetra
