#pragma once
// A big JPEG with restart markers decodes on two cores: cut at the marker nearest its middle, each
// half is a JPEG of its own that the codec decodes independently. The decoder resets at a restart
// marker, so the two halves give exactly the pixels of the whole. Our own exports of big pictures
// carry such markers.

#include <QByteArray>
#include <optional>

namespace lumetra {

struct JpegHalves {
    QByteArray top;    // the first rows of blocks, as a complete JPEG
    QByteArray bottom; // the rest, as a complete JPEG
    int topRows = 0;   // pixel rows of the whole picture in top, a multiple of 8
};

// The halves of a baseline JPEG without chroma subsampling whose restart markers fall on whole rows
// of blocks; nothing for any other file (which then decodes whole).
std::optional<JpegHalves> splitAtRestartMarker(const QByteArray &jpeg);

} // namespace lumetra
