#pragma once
// Anti-aliased coverage of filled paths, computed on the calling thread: for every pixel, the
// exact area inside the flattened outline, summed from the signed areas its edges sweep (the way
// QPainter's own rasteriser measures it, so both agree to a level or two). Text paints dozens of
// small, self-overlapping glyph strokes per pass; through QPainter each one paid a trip through
// its span pipeline and thread pool, which cost several times the coverage itself.

#include <QImage>
#include <QPainterPath>
#include <QTransform>

namespace lumetra {

// Adds the coverage of path (its own fill rule), mapped by transform, to mask (Format_Alpha8),
// whose pixel (0, 0) is device pixel origin, as one more coat of paint would: m + c·(1 − m).
// Parts outside the mask are left out. False when the transform is not affine or memory for the
// work is lacking; the mask is then unchanged.
bool addPathCoverage(QImage &mask, QPoint origin, const QPainterPath &path, const QTransform &transform);

// Adds a coverage already measured (Format_Alpha8, its pixel (0, 0) at device pixel at) to mask
// the same way: measured alone over a transparent mask and added here, a path gives what
// addPathCoverage gives, to the level.
void addCoverage(QImage &mask, QPoint origin, const QImage &coverage, QPoint at);

// Joins a coverage already measured (as addCoverage takes it) with mask by keeping the larger of
// the two at each pixel: where pieces of one stroke measured apart overlap (a join, a crossing),
// the edge is as the whole stroke would have it, without the build-up of a second coat.
void joinCoverage(QImage &mask, QPoint origin, const QImage &coverage, QPoint at);

} // namespace lumetra
