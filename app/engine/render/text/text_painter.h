#pragma once
// Lays out and draws one text layer in its local space, centred on the origin: optional rounded
// box, outer outline, outline, fill (optional vertical gradient), shadows and glows under them,
// straight or set on an arc.
//
// Drawing never writes to the layer. Its measured size, layoutSize, comes from measureText, which
// the editor controller applies to every text layer of the document before it tells the screens
// that the document changed (EditorController::notify), and which whoever builds a text layer
// outside the controller calls once its fields are set.

#include "models/layers.h"
#include "render/text/text_arc.h"
#include "render/text/text_layout.h"
#include "render/text/text_passes.h"

#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

namespace lumetra {

// A text layer laid out once, ready to draw. The layer must outlive it.
class TextDrawing {
public:
    explicit TextDrawing(const TextLayer &layer);

    // The size of the painted block, centred on the layer's position; straight text holds every
    // glyph with its outlines (not its shadows). What measureText gives.
    QSizeF layoutSize() const { return m_layoutSize; }
    // Where drawing may put ink, shadows and glows included, in local coordinates.
    QRectF inkBounds() const { return m_ink; }

    // Draws at full strength, source-over, under the painter's transform (local space). The
    // painter must paint on an image: blurred shadows are made in its pixel space. The layer's
    // opacity and blend mode are not applied here: the renderer composites the result with them.
    void draw(QPainter &painter) const;

private:
    const TextLayer &m_layer;
    std::optional<LaidOutText> m_block; // straight text
    std::optional<ArcText> m_arc;       // curved text
    std::vector<TextPass> m_passes;
    QSizeF m_layoutSize;
    QRectF m_boxRect;
    QRectF m_shadowShape; // holds the shape that casts the shadows
    QRectF m_ink;
};

// The size of the layer's painted block, for its layoutSize.
QSizeF measureText(const TextLayer &layer);

// Draws the layer as TextDrawing::draw does.
void paintText(QPainter &painter, const TextLayer &layer);

} // namespace lumetra
