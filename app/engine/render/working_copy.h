#pragma once
// The writable copy of a layer's pixels that an operation draws its new image into.

#include <QImage>

namespace lumetra {

// A copy of the image (same format) in pooled memory, its rows copied on all cores: a fresh copy
// of a large picture costs more in first touches of its pages than in copying, and both are shared
// out. Null for an empty image; throws std::bad_alloc without memory.
QImage workingCopy(const QImage &image);

} // namespace lumetra
