#pragma once
// Paint operations of the editor: finished pointer gestures turned into pixels, and the shared
// geometry and paints the canvas preview reuses so that it shows exactly the final result.

#include "controller/editor_controller.h"
#include "render/pen_coverage.h"

#include <QColor>
#include <QFuture>
#include <QPainterPath>
#include <QPointF>
#include <vector>

namespace lumetra {

// How a brush, airbrush or eraser stroke is drawn.
struct StrokePaint {
    QColor color;       // primary with the opacity factor applied, or black at that alpha (eraser)
    double width;       // document units
    double blurSigma;   // soft edge in document units; 0 for a hard edge
    bool erase = false; // destination-out: removes alpha in proportion to coverage
};

StrokePaint strokePaint(const ToolOptions &options, Tool tool);
// An open polyline; a single point becomes a tiny segment so it leaves a round dot.
QPainterPath pointsPath(const std::vector<QPointF> &points);
// Circles of the brush's diameter stamped along the points, never more than a quarter size apart.
QPainterPath brushArea(const std::vector<QPointF> &points, double size);
// The end point moved to honour the Shift constraint of the tool.
QPointF constrain(QPointF start, QPointF end, Tool tool);
// Draws a line, rectangle, ellipse or gradient in document coordinates.
void drawShape(QPainter &surface, const ToolOptions &options, Tool tool, QPointF start, QPointF end);

// Whether a pen's pressure shapes strokes of this tool with these options.
bool takesPressure(const ToolOptions &options, Tool tool);
// A pen stroke's discs in document space: at each point, with the pressure (0 to 1) there, a
// diameter of brushSize × pressure (at least 1) when pressureSize is on, else brushSize, and a
// strength of pressure when pressureOpacity is on, else 1. The stroke's paint keeps the tool's
// colour, opacity and soft edge (of the full brush size). Empty unless takesPressure and there is
// one pressure per point.
std::vector<PenDisc> penDiscs(const ToolOptions &options, Tool tool, const std::vector<QPointF> &points,
                              const std::vector<double> &pressures);

// Draws a stroke with its soft edge onto a copy of the layer's image, clipped to clip (document
// space): along path (drawn with the paint's width), or along the discs of a pen stroke (document
// space) when there are any. Only the tiles the soft edge reaches are worked on; the copy is the
// one new image.
Image paintStroke(const ImageLayer &layer, const StrokePaint &paint, const QPainterPath &path,
                  const std::optional<QPainterPath> &clip, const std::vector<PenDisc> &discs = {});

namespace paintops {

// The name of the undo step a painting tool leaves.
StepName stepOf(Tool tool);
// pressures: a pen's, one per point (see penDiscs); empty for a mouse.
QFuture<void> commitStroke(EditorController &c, Tool tool, const std::vector<QPointF> &points,
                           const std::vector<double> &pressures = {});
QFuture<void> commitShape(EditorController &c, Tool tool, QPointF start, QPointF end);
QFuture<void> commitBucket(EditorController &c, QPointF point);
QFuture<void> commitWand(EditorController &c, QPointF point, bool add, bool subtract);
void pipette(EditorController &c, QPointF point, bool background = false);

} // namespace paintops

} // namespace lumetra
