#pragma once
// Growing a region of similar colour from one seed pixel (paint bucket and magic wand), and turning
// the region into vector paths.

#include "models/color.h"
#include "models/layers.h"
#include "support/pixel_memory.h"

#include <QByteArray>
#include <QPainterPath>
#include <QPointF>
#include <cstdint>
#include <optional>
#include <vector>

namespace lumetra {

// One byte per pixel, row-major (index = y × width + x): 1 inside the region, 0 outside. Pooled
// memory: a fresh picture-sized mask per click would cost more in page faults than the fill.
using FillMask = std::vector<std::uint8_t, PixelAllocator<std::uint8_t>>;

// ⌊v⌋ as a pixel index; values far outside any image (or NaN) become −1, which no image holds.
int seedIndex(double v);

// Threshold on the sum of absolute differences of the four stored bytes: round(t × 510).
int floodThreshold(double tolerance);

// The 4-connected region around (sx, sy) whose pixels are within the tolerance of the seed's colour
// (compared on the stored premultiplied bytes). A seed outside the image gives an empty mask.
FillMask floodMask(const QByteArray &rgbaBytes, int width, int height, int sx, int sy, double tolerance);

// The image's pixels as RGBA bytes without a copy (32-bit rows are never padded); valid while
// image lives.
QByteArray pixelBytes(const Image &image);

// The mask as non-overlapping rectangles in pixel coordinates: identical runs of consecutive rows
// merge into one rectangle.
QPainterPath maskToPath(const FillMask &mask, int width, int height);

// The layer's image with the region around seed (layer pixel coordinates) painted with color over
// the old pixels, limited to selection (document coordinates, anti-aliased edge) when given.
Image bucketFill(const ImageLayer &layer, QPointF seed, Color color,
                 const std::optional<QPainterPath> &selection, double tolerance);

} // namespace lumetra
