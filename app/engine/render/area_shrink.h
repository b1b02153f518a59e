#pragma once
// Shrinking a picture for the screen by area averaging: each output pixel is the mean of the input
// area it covers, the input pixels on its edges weighted by the part they cover. The filter of
// QImage's smooth scaling when it shrinks, vectorised and shared by both cores: a photo decoded at
// a quarter of its size reaches the view's size in a fraction of the time.

#include <QImage>
#include <QSize>

namespace lumetra {

// image (RGB32 or ARGB32_Premultiplied) shrunk to size, which must be no larger than the image in
// either side and not empty; the same format, in memory pooled for screen-sized pictures. Null when the arguments do not
// fit; throws std::bad_alloc without memory.
QImage shrinkByArea(const QImage &image, QSize size);

} // namespace lumetra
