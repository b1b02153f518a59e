#pragma once
// Retouching inside an area: a picture drawn over an image's pixels (source-over) where an
// anti-aliased area covers them, and nowhere else. Only the tiles the area touches are asked for
// their overlay and visited, so a thin stroke across a large image costs its own pixels, not those
// of its bounding box.

#include "models/image.h"

#include <QPainterPath>
#include <functional>

namespace lumetra {

// What to draw over a tile: pixel (x, y) of the image is covered by pixel (x, y) − origin of
// picture (premultiplied RGBA8888); beyond the picture nothing is drawn.
struct Overlay {
    QImage picture;
    QPoint origin;
};

// Tiles are this many pixels square.
constexpr int kOverlayTile = 128;

// A new image: image with overlayFor(tile)'s picture drawn over it inside area (pixel space, by
// the path's fill rule). overlayFor is called once per tile the area touches, with the tile cut
// to the image; it reads the image as it was, never the result being built.
Image drawOverArea(const Image &image, const QPainterPath &area, const std::function<Overlay(const QRect &tile)> &overlayFor);

} // namespace lumetra
