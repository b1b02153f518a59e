#pragma once
// Pixel-level routines of the editor. Every routine returns a new image; none edits one in place.
// They complete at once, on the calling thread.

#include "models/color.h"
#include "models/layers.h"

#include <QByteArray>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <functional>
#include <optional>

namespace lumetra {

// Width × height × 4 bytes, rows top to bottom without padding: R, G, B, A, premultiplied.
using RgbaBuffer = QByteArray;

RgbaBuffer rgba(const Image &image);
// A null image when the byte count does not match width × height × 4.
Image fromRgba(const RgbaBuffer &bytes, int width, int height);

// Transparent when color is none, otherwise filled with it (translucent colours stay translucent).
Image blankImage(int width, int height, OptColor color);

// The document rendered over background (default none: transparent where no layer covers).
Image flatten(QSizeF size, const LayerList &layers, OptColor background = std::nullopt);

// Bounds of the pixels whose alpha is above 8, in pixel units; none when there are none.
std::optional<QRect> opaqueBounds(const Image &image);
// Bounds of the pixels of a 32-bit image whose alpha (its fourth byte) is above threshold; an
// empty rectangle when there are none.
QRect alphaBounds(const QImage &image, int threshold = 0);

// The layer's pixels outside path and newImage's pixels inside it (path in document space,
// anti-aliased edge). newImage has the size of the layer's image.
Image mergeInside(const ImageLayer &layer, const Image &newImage, const QPainterPath &path);

// A new image of the layer's size with draw's drawing added; draw receives a painter whose
// coordinates are document coordinates, clipped to clip when given. The image never grows.
Image drawOnLayer(const ImageLayer &layer, const std::function<void(QPainter &)> &draw,
                  const std::optional<QPainterPath> &clip = std::nullopt);

// The colour of the composited document at a point as the user sees it (not premultiplied),
// or none outside [0, width) × [0, height). Renders only that one pixel.
std::optional<Color> pickColor(QSizeF size, OptColor background, const LayerList &layers, QPointF point);

} // namespace lumetra
