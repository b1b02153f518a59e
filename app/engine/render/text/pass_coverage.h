#pragma once
// The shapes of one text pass (glyph outlines or their strokes) gathered into one coverage mask
// over the device pixels they reach, then painted with the pass's brush at once. Each shape adds
// to the mask as another coat of the same paint would, so the result is what filling the shapes
// one by one draws.

#include "render/text/kept_glyph_coverage.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>
#include <optional>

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

    // Adds path, placed by placement within the painter's coordinates; false when it cannot.
    bool add(const QPainterPath &path, const QTransform &placement);

    // The same for a glyph's shape, identified by key's glyph, width and scale (the rest of the
    // key is filled in here): its coverage is measured on its own, kept, and reused by later
    // paints that place it the same way on the device.
    bool addGlyphShape(const QPainterPath &path, const QTransform &placement, GlyphShapeKey key);

    // Paints the gathered coverage with brush.
    void paint(QPainter &painter, const QBrush &brush) const { paintCoverage(painter, m_mask, m_origin, brush, m_toDevice); }

private:
    QImage m_mask; // Format_Alpha8, pixel (0, 0) at device pixel m_origin
    QPoint m_origin;
    QTransform m_toDevice;
};

} // namespace lumetra
