#pragma once
// The passes a text is painted in, bottom to top: outer outline, outline, fill. The first pass
// also casts the layer's shadows and glows, so they come from the widest shape and lie under
// everything else.

#include "models/layers.h"
#include "render/text/text_layout.h"

#include <QBrush>
#include <QPainter>
#include <QRectF>
#include <vector>

namespace lumetra {

struct TextPass {
    enum class Kind { stroke, fill };
    Kind kind = Kind::fill;
    // Strokes are twice the requested width: they are centred on the glyph outline and the
    // inner half is covered by the later passes.
    double strokeWidth = 0;
    QBrush brush;
    std::vector<TextShadowSpec> shadows;
};

// The passes of a layer whose text block is rect (the fill's gradient runs from its top edge to
// its bottom edge).
std::vector<TextPass> textPasses(const TextLayer &layer, const QRectF &rect);

// Draws the shape of a pass (without its shadows) with brush, under the painter's transform.
void drawPassShape(QPainter &painter, const LaidOutText &text, const TextPass &pass, const QBrush &brush);

// How far a pass's shape reaches beyond the glyph outlines.
double passReach(const LaidOutText &text, const TextPass &pass);

// The rounded background box, when the layer has a box colour.
void paintTextBox(QPainter &surface, const TextLayer &layer, const QRectF &rect);

} // namespace lumetra
