#pragma once
// The lines between document pixels on an enlarged canvas: one device pixel wide, on the first
// device pixel of each document pixel (the edges the engine enlarges the squares on), over the
// visible part of the document only.

#include <QPainter>
#include <QPoint>
#include <QSize>

namespace lumetra {

// From this zoom (canvas pixels per document pixel) on, the grid shows when it is switched on.
constexpr double kPixelGridZoom = 8;

// Draws the grid on p (logical coordinates, devicePixelRatio dpr). corner is the document's corner
// in device pixels, zoom its device pixels per document pixel, docPixels the document's own pixel
// grid and canvas the canvas's size in device pixels.
void paintPixelGrid(QPainter &p, double dpr, QPoint corner, double zoom, QSize docPixels, QSize canvas);

} // namespace lumetra
