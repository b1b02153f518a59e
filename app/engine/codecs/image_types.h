#pragma once
// The one list of extensions that decides which files count as images.

#include <QString>
#include <QStringList>

namespace lumetra {

// png, jpg, jpeg, webp, bmp, gif, ico, then heic, heif, hif, avif, jxl, tif, tiff and the camera
// raw files (dng, cr2, cr3, nef, arw, raf, orf, rw2, pef, srw) — lower case, without dot, in this
// order.
const QStringList &imageExtensions();

// Whether the path's last component ends in one of the image extensions (any case).
// Looks only at the text: the file need not exist.
bool isImagePath(const QString &path);

} // namespace lumetra
