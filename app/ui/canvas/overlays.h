#pragma once
// The parts of a canvas frame drawn over and around the document, each a free function in canvas
// coordinates. They read what they show from their arguments and keep nothing.

#include "models/layers.h"
#include "ui/canvas/canvas_view_state.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace lumetra::overlays {

constexpr int kCheckerCell = 12;       // canvas pixels, counted from the document's corner
constexpr int kMaxDashes = 20000;      // per frame, over all contours
constexpr double kDashLength = 5;      // canvas pixels
constexpr double kDashPeriod = 10;
constexpr double kShadowDrop = 6;
constexpr double kShadowSigma = 14;
constexpr double kHandleRadius = 7;
constexpr double kMinBrushRadius = 2;

// The blurred shade under the document, docRect moved down.
void dropShadow(QPainter &p, const QRectF &docRect);
// The transparency checkerboard on the visible part of the document only.
void checker(QPainter &p, const QRectF &docRect, QSizeF canvas);
// Black outline with white dashes along every contour, one canvas pixel wide at any zoom.
// `contours` are the selection's polygons in canvas coordinates, `pieces` their dashes().
void ants(QPainter &p, const QList<QPolygonF> &contours, const QPainterPath &pieces);
// The contours of a document-space path in canvas coordinates, flattened.
QList<QPolygonF> canvasContours(const QPainterPath &path, const CanvasViewState &view);
// The dash pieces of the contours (5 on, 5 off), at most kMaxDashes.
QPainterPath dashes(const QList<QPolygonF> &contours);
// The selected layer's frame and its scale and rotation handles.
void layerHandles(QPainter &p, const Layer &layer, const CanvasViewState &view);
// The document outside the crop frame shaded, the frame and its thirds.
void cropFrame(QPainter &p, const QRectF &docRect, const QRectF &frame);
// Centre guides of a snapped layer.
void guides(QPainter &p, const QRectF &docRect, bool snapX, bool snapY);
// The brush outline: a dark and a light ring, never smaller than kMinBrushRadius.
void brushOutline(QPainter &p, QPointF centre, double radius);

} // namespace lumetra::overlays
