#pragma once
// The coverage of each glyph shape (a glyph's outline, or its stroke of some width) where it lands
// on the device, kept between paints. A text whose glyphs stay where they are on the device while
// its colours, glows, opacity or blend change (a slider dragged on a text layer repaints it on
// every frame) is then not rasterised again. Positions differing by whole pixels share a coverage.

#include <QImage>
#include <QPoint>
#include <QtGlobal>

namespace lumetra {

// Which shape, and how it lands on the device: the transform from the shape's own coordinates
// to the device without the whole pixels of its translation (fx and fy are in 0..1).
struct GlyphShapeKey {
    quint64 glyph = 0;     // the glyph's identity
    qint64 width256 = -1;  // the stroke's width in 1/256 units, -1 for the outline itself
    double scale = 0;      // the glyph's size relative to its face's reference size
    double m11 = 0, m12 = 0, m21 = 0, m22 = 0, fx = 0, fy = 0;
    bool operator==(const GlyphShapeKey &) const = default;
};

size_t qHash(const GlyphShapeKey &key, size_t seed = 0);

// A shape's coverage (Format_Alpha8) and where its pixel (0, 0) lies from the whole-pixel part of
// the shape's translation.
struct KeptGlyphCoverage {
    QImage coverage;
    QPoint offset;
};

// The coverage kept for key on this thread, or null.
const KeptGlyphCoverage *keptGlyphCoverage(const GlyphShapeKey &key);

// Keeps a coverage for key; all kept ones are let go first when the total would pass a bound.
void keepGlyphCoverage(const GlyphShapeKey &key, KeptGlyphCoverage kept);

} // namespace lumetra
