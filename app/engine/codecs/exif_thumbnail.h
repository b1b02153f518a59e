#pragma once
// A JPEG's embedded EXIF thumbnail as a picture of the whole photo: taken only when it is whole,
// has the photo's shape (some cameras pad it to a fixed shape with bars) and is large enough.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <optional>

namespace lumetra {

// The thumbnail (the JPEG bytes exifThumbnailJpeg found in a photo whose stored picture is
// `stored`, before its EXIF orientation) turned upright as the photo is, when its upright size is
// at least `atLeast`; nothing when it is too small, padded, truncated or damaged.
std::optional<QImage> uprightExifThumbnail(const QByteArray &thumbnail, QSize stored, int orientation, QSize atLeast);

} // namespace lumetra
