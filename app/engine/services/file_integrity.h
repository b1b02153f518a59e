#pragma once
// Structure checks that catch truncated files the codecs would quietly half-decode (a JPEG cut in
// its scan comes back grey-filled, a BMP or GIF with missing rows comes back padded).

#include <QByteArray>

namespace lumetra {

// The segments run from the start-of-image marker to an end-of-image marker.
bool jpegIsComplete(const QByteArray &bytes);
// An uncompressed bitmap holds every row its header announces (compressed ones are not judged).
bool bmpIsComplete(const QByteArray &bytes);
// The first frame's data ends with its block terminator and decodes to all of its pixels.
bool gifFirstFrameIsComplete(const QByteArray &bytes);

} // namespace lumetra
