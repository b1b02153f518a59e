#pragma once
// The pixel work of a floating piece: lifting the pixels under a mask out of an image, and putting
// a piece back down over an image under any placement. Both return new images and leave theirs
// as they are; both work band by band on every core.

#include "models/image.h"

#include <QPainterPath>
#include <QRect>
#include <QTransform>

namespace lumetra {

struct LiftedPixels {
    Image piece; // the pixels under the mask, cut to `rect`; null when the mask reaches no pixel
    Image rest;  // the image without them (the image itself when they are copied, not cut)
    QRect rect;  // where the piece lay in the image
};

// Splits image along mask (pixel space, anti-aliased, by its fill rule): a pixel covered by the
// fraction m of the mask gives m of itself to the piece and keeps the remainder, so that piece and
// rest add up to the image exactly. With cut false the rest is the image, unchanged.
// Throws std::bad_alloc without memory.
LiftedPixels liftPixels(const Image &image, const QPainterPath &mask, bool cut);

// A new image of base's size: base with piece drawn over it (source-over), the piece's pixel
// space mapped by pieceToBase. The piece is sampled once, bilinearly with smooth edges, or its
// pixels copied as they are when pieceToBase maps whole pixels onto whole pixels (a move by whole
// pixels, mirrored or turned by quarter turns or not). What falls beyond base is dropped.
// Throws std::bad_alloc without memory.
Image placePiece(const Image &base, const Image &piece, const QTransform &pieceToBase);

// pieceToBase as placePiece reads it: each coefficient within rounding error of a whole number is
// made that number, so a piece put back where it was, or only mirrored, is not resampled.
QTransform snappedToPixelGrid(const QTransform &pieceToBase);

} // namespace lumetra
