#pragma once
// Laying out a text in one style: lines kept, no width limit, aligned within the widest line, the
// direction right-to-left when the layer's text is. The result is glyph outlines, so that every
// pass (outlines, fill, shadows) draws the same shapes.

#include "models/layers.h"
#include "render/text/text_style.h"

#include <QPainterPath>
#include <QSizeF>
#include <QTransform>
#include <QString>
#include <QStringList>
#include <vector>

namespace lumetra {

// One glyph's outline in block coordinates, with the bounds of its control points.
struct GlyphShape {
    QPainterPath path;
    QRectF bounds;
    // The outline at the reference size and where it goes (scale, then position in the block):
    // strokes are made at the glyph's size and kept per glyph, width and size.
    QPainterPath reference;
    QTransform placement;
    quint64 identity = 0; // the same glyph of the same face has the same identity
    // The face lacks the requested weight: the glyph is drawn grown by emboldenWidth.
    bool emboldened = false;
};

struct LaidOutText {
    QSizeF size;        // widest line × (lines × line height), in document pixels
    double lineHeight = 0; // preferred height of one line: fontSize × lineHeight
    // Glyph outlines with the block's top-left corner at the origin, one path per glyph: small
    // paths rasterise much faster than one large one, and glyphs out of sight can be skipped.
    std::vector<GlyphShape> glyphs;
    double emboldenWidth = 0;

    QRectF bounds() const;
    void translate(QPointF offset);
};

// Lays out text (an empty text measures as a single space) in style with the layer's alignment
// and, when the layer's text is right-to-left, that direction.
LaidOutText layOutText(const TextLayer &layer, const QString &text, const TextStyle &style);

// The outline of a stroke of the given width (round caps and joins) around a glyph, around the
// glyph's origin: moved by glyphOrigin, it is in the block's coordinates. Strokes are kept as the
// stroker makes them, so every paint draws the same outline (simplifying them removes their
// overlaps but flattens their curves by up to half a unit, and costs far more than it saves on
// any one paint). The reference is valid until the next stroke is asked for.
const QPainterPath &keptGlyphStroke(const GlyphShape &glyph, double width);
QPointF glyphOrigin(const GlyphShape &glyph);

// The text's user-perceived characters (grapheme clusters), in logical order.
QStringList userCharacters(const QString &text);

} // namespace lumetra
