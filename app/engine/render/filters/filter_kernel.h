#pragma once
// A filter kernel: a pure function from a picture's RGBA bytes (width × height × 4, premultiplied,
// values taken as they are) to new bytes of the same size. It touches nothing but its input, so the
// worker, the command line and the tests all call it the same way. The bytes come by value: a
// kernel that works pixel by pixel changes them in place and hands them back without a copy.

#include "models/image.h"

#include <QByteArray>

namespace lumetra::filters {

using Kernel = QByteArray (*)(QByteArray bytes, int width, int height, double value);

// The same filter reading the picture where it lies (rows stride bytes apart) and writing new bytes
// in one pass, for filters that need no copy of their input: the copy would cost as much as they do.
using SourceKernel = QByteArray (*)(const uchar *pixels, qsizetype stride, int width, int height, double value);

// The same filter giving a new image in pooled memory straight from the picture, for filters whose
// own code reads one buffer and writes another: no byte array to copy into or adopt. Throws
// std::bad_alloc.
using ImageKernel = Image (*)(const Image &image, double value);

} // namespace lumetra::filters
