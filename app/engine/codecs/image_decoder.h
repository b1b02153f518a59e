#pragma once
// Decoding picture files into Images: the first frame (or page, or primary image), upright (EXIF
// orientation applied), in sRGB. A camera raw file is developed.

#include "models/image.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <stdexcept>

namespace lumetra {

// A picture that cannot be opened; what() names the problem in a sentence.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest picture side we open. Larger announced sizes are refused before any allocation.
constexpr int kMaxImageSide = 16384;
// The largest picture file we read: an uncompressed picture of the largest size, with room for its
// headers. Anything longer is refused before it is read.
constexpr qint64 kMaxPictureFileBytes = qint64(kMaxImageSide) * kMaxImageSide * 4 + 16 * 1024 * 1024;

Image decodeFile(const QString &path);
Image decodeBytes(const QByteArray &bytes);
// The pixels as stored, whatever colour space the file announces (gamma and chromaticities
// ignored): a layer of a layered file, whose writers all show it so.
Image decodeStoredPixels(const QByteArray &bytes);

// A small version of the picture that fits in bound, decoded at reduced size where the format
// allows it (JPEG), for thumbnails. Same errors as decodeFile.
Image decodeThumbnail(const QString &path, QSize bound);

} // namespace lumetra
