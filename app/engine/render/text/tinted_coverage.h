#pragma once
// A coverage mask (Format_Alpha8) painted in one solid colour: what filling its shape in that
// colour draws, without rasterising the shape again.

#include "models/color.h"

#include <QImage>
#include <QPoint>

namespace lumetra {

// Coverage tinted with a colour, as premultiplied ARGB32 pixels in memory reused on this thread
// (valid until the next call).
QImage tinted(const QImage &coverage, Color color);

// Coverage tinted with a colour drawn source-over onto canvas with its pixel (0, 0) at `at`,
// without making the tinted copy. The canvas must hold premultiplied 32-bit pixels
// (ARGB32_Premultiplied, or RGBA8888_Premultiplied on little-endian machines) or alpha alone
// (Alpha8); false otherwise, and nothing is drawn.
bool drawTinted(QImage &canvas, const QImage &coverage, QPoint at, Color color);

} // namespace lumetra
