#pragma once
// Structure checks that catch truncated files the codecs would quietly half-decode (a JPEG cut in
// its scan comes back grey-filled, a BMP or GIF with missing rows comes back padded, a few bytes
// of run-length data stand for gigabytes of blank picture).

#include <QByteArray>

namespace lumetra {

// The segments run from the start-of-image marker to an end-of-image marker.
bool jpegIsComplete(const QByteArray &bytes);
// An uncompressed bitmap holds every row its header announces; a run-length encoded one holds
// enough data to cover the picture it announces.
bool bmpIsComplete(const QByteArray &bytes);
// The entropy-coded data of a JPEG covers its whole picture: the decoder runs out of data or meets
// a marker early in none of its scans (it would fill the rest with grey and only warn).
bool jpegScansAreComplete(const QByteArray &bytes);
// The chunks run whole from the header to the end chunk, and the compressed data is long enough to
// inflate to every row the header announces.
bool pngIsComplete(const QByteArray &bytes);
// The first frame's data ends with its block terminator and decodes to all of its pixels.
bool gifFirstFrameIsComplete(const QByteArray &bytes);

} // namespace lumetra
