#pragma once
// The hard coverage of a pen stroke, whose width and strength follow the pen's pressure point by
// point: each piece between two consecutive discs is the round cone that joins them (its radius
// and strength change along it). A pixel takes its coverage from its distance to the whole stroke
// (the nearest piece) and its strength from that nearest piece, so overlapping parts of a stroke do
// not build up and the strength follows the stroke's centre line. Edges are anti-aliased over one
// pixel by their distance. The canvas's preview and the committed stroke both draw with it, so
// they agree pixel for pixel.

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QTransform>
#include <vector>

namespace lumetra {

struct PenDisc {
    QPointF centre;
    double radius = 0;
    double strength = 1; // 0 to 1: the coverage at full contact
};

// The discs under a transform made of translations, rotations, mirrors and uniform scales.
std::vector<PenDisc> mappedDiscs(const std::vector<PenDisc> &discs, const QTransform &t);

// Where discs [first, last] reach (in their own space).
QRectF penBounds(const std::vector<PenDisc> &discs, size_t first, size_t last);

// Sets the pixels of `area` in mask (Format_Alpha8, its pixel (0, 0) at `origin` of the discs'
// space) to the stroke's coverage there, from every piece of the stroke (one disc alone is a dot).
void drawPenCoverage(QImage &mask, QPoint origin, const std::vector<PenDisc> &discs, QRect area);

} // namespace lumetra
