#pragma once
// A PNG written on every core: the rows are filtered and deflated in bands, each band a deflate
// run ending on a byte boundary, joined into one zlib stream with the Adler-32 of the whole. The
// bands lose only the few bytes of history at each join, so the file stays within a few per cent
// of one zlib run at the same level.

#include "models/image.h"
#include "support/work_progress.h"

#include <QByteArray>

namespace lumetra {

// The picture as an 8-bit RGBA PNG (straight alpha, as PNG stores it) with adaptive row filters,
// within a few per cent of one zlib level-6 run's size; progress, when given, advances by each
// band's rows as it is deflated (the picture's height in all). Throws WriteError.
QByteArray encodePngInBands(const Image &image, WorkProgress *progress = nullptr);

} // namespace lumetra
