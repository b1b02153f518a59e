#pragma once
// A small premultiplied image drawn a whole number of times larger, smoothly: each pixel of the
// result interpolated between the centres of the four nearest source pixels (what smooth scaling
// draws), drawn source-over. Blurred glows are made at a reduced size and drawn back this way;
// for a factor of 2 it is several times cheaper than going through QPainter, and its rows run on
// the engine's kept helper threads instead of waking QPainter's pool for each glow.

#include <QImage>
#include <QPoint>

namespace lumetra {

// Draws image enlarged factor times source-over onto target, the enlarged image's pixel (0, 0)
// on target pixel at; parts outside target are left out. Beyond its edges the image extends its
// border pixels, as smooth scaling does. Both images must have the same format, premultiplied
// ARGB32 or (on little-endian machines) premultiplied RGBA8888, and factor must be 1, 2, 4 or 8;
// false otherwise, and nothing is drawn.
bool drawEnlarged(QImage &target, QPoint at, const QImage &image, int factor);

} // namespace lumetra
