#pragma once
// The shapes of one text pass (glyph outlines or their strokes) gathered into one coverage mask
// over the device pixels they reach, then painted with the pass's brush at once. Each shape adds
// to the mask as another coat of the same paint would, so the result is what filling the shapes
// one by one draws. Glyph shapes not measured on an earlier paint are measured together, on all
// cores, before they are added in order.

#include "render/text/kept_glyph_coverage.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>
#include <optional>
#include <vector>

namespace lumetra {

// Paints mask (Format_Alpha8, its pixel (0, 0) at device pixel origin) with brush, whose own
// coordinates reach the device through brushToDevice, as filling the masked shape would.
void paintCoverage(QPainter &painter, const QImage &mask, QPoint origin, const QBrush &brush,
                   const QTransform &brushToDevice);

class PassCoverage {
public:
    // Over the device pixels that bounds (the painter's coordinates) covers; none when this
    // painter cannot take it (no anti-aliasing, a projective or view transform, a device pixel
    // ratio, no memory).
    static std::optional<PassCoverage> over(QPainter &painter, const QRectF &bounds);

    // Adds a glyph's shape (path, placed by placement within the painter's coordinates),
    // identified by key's glyph, width and scale (the rest of the key is filled in here). Its
    // coverage is measured on its own, kept, and reused by later paints that place it the same
    // way on the device. Shapes are gathered here and added by gather().
    void addGlyphShape(const QPainterPath &path, const QTransform &placement, GlyphShapeKey key);

    // Measures the shapes not measured before and adds all shapes to the mask, in the order they
    // came; false when memory for the work is lacking.
    bool gather();

    // Paints the gathered coverage with brush.
    void paint(QPainter &painter, const QBrush &brush) const { paintCoverage(painter, m_mask, m_origin, brush, m_toDevice); }

private:
    struct Shape {
        QPainterPath path;
        QTransform placement;
        GlyphShapeKey key;
        QPoint whole;               // the whole device pixels of the shape's translation
        KeptGlyphCoverage coverage; // kept or measured; null when the shape is measured into the mask directly
        QRect box;                  // where to measure it, around whole; empty when it is not measured alone
    };

    QImage m_mask; // Format_Alpha8, pixel (0, 0) at device pixel m_origin
    QPoint m_origin;
    QTransform m_toDevice;
    std::vector<Shape> m_shapes;
};

} // namespace lumetra
