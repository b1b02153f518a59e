#pragma once
// Laying out a text in one style: lines kept, no width limit, aligned within the widest line, the
// direction right-to-left when the layer's text is. The result is glyph outlines, so that every
// pass (outlines, fill, shadows) draws the same shapes.

#include "models/layers.h"
#include "render/text_style.h"

#include <QPainterPath>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace lumetra {

struct LaidOutText {
    QSizeF size;        // widest line × (lines × line height), in document pixels
    double lineHeight = 0; // preferred height of one line: fontSize × lineHeight
    // Glyph outlines with the block's top-left corner at the origin.
    QPainterPath glyphs;
    // Glyphs whose face lacks the requested weight; they are drawn grown by emboldenWidth.
    QPainterPath syntheticBold;
    double emboldenWidth = 0;
};

// Lays out text (an empty text measures as a single space) in style with the layer's alignment
// and, when the layer's text is right-to-left, that direction.
LaidOutText _painter(const TextLayer &layer, const QString &text, const TextStyle &style);

// The text's user-perceived characters (grapheme clusters), in logical order.
QStringList userCharacters(const QString &text);

} // namespace lumetra
