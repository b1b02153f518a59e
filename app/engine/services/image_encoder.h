#pragma once
// Encoding rendered images into the two file formats the editor writes.

#include "models/image.h"

#include <QByteArray>
#include <stdexcept>

namespace lumetra {

// An image that could not be encoded or a file that could not be written; what() names the problem.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr int kJpegQuality = 92;

// PNG, 8 bits per channel with alpha.
QByteArray encodePng(const Image &image);

// Baseline JPEG with a JFIF header and no chroma subsampling (4:4:4), built from the image's RGBA
// bytes as they are stored (premultiplied); alpha is dropped.
QByteArray encodeJpeg(const Image &image, int quality = kJpegQuality);

} // namespace lumetra
