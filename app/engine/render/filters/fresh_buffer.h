#pragma once
// Large pixel buffers for the filters, with their pages mapped up front.

#include "models/image.h"

#include <QByteArray>

namespace lumetra::filters {

// size uninitialised bytes. Where the system allows it, the buffer is asked for in huge pages and
// every page is mapped in one call: touching a fresh page one by one costs one fault per 4 KB,
// which for a 12-megapixel picture (12 000 pages) can cost more than the filter itself.
QByteArray freshBuffer(qsizetype size);

// The image's pixels as tightly packed RGBA bytes in a fresh buffer, copied on every core: the
// filter worker's own copy.
QByteArray copyPixels(const Image &image);

// An image over the bytes without copying them; it keeps the bytes alive. Null when the size does
// not match.
Image adoptPixels(QByteArray bytes, int width, int height);

} // namespace lumetra::filters
