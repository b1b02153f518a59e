#include "codecs/exif_thumbnail.h"

#include "codecs/file_integrity.h"
#include "codecs/jpeg_header.h"

#include <algorithm>
#include <cstdlib>
#include <turbojpeg.h>

namespace lumetra {

namespace {

// Its shape is the photo's when its sides are the photo's scaled down, rounded either way: a
// rounding leaves one pixel at most on either side.
bool sameShape(QSize thumbnail, QSize photo)
{
    const qint64 cross = qint64(thumbnail.width()) * photo.height() - qint64(thumbnail.height()) * photo.width();
    return std::abs(cross) <= std::max(photo.width(), photo.height());
}

// Any warning counts as damage: the decoder fills what it cannot read with grey and only warns.
QImage decodeStrictly(const QByteArray &jpeg, QSize size)
{
    tjhandle tj = tjInitDecompress();
    if (!tj)
        return {};
    QImage image(size, QImage::Format_RGB32);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    constexpr int kPixelFormat = TJPF_BGRX;
#else
    constexpr int kPixelFormat = TJPF_XRGB;
#endif
    const bool done = !image.isNull() &&
                      tjDecompress2(tj, reinterpret_cast<const unsigned char *>(jpeg.constData()),
                                    static_cast<unsigned long>(jpeg.size()), image.bits(), size.width(),
                                    int(image.bytesPerLine()), size.height(), kPixelFormat, 0) == 0;
    tjDestroy(tj);
    return done ? image : QImage();
}

} // namespace

std::optional<QImage> uprightExifThumbnail(const QByteArray &jpeg, QSize stored, int orientation, QSize atLeast)
{
    if (!looksLikeJpeg(jpeg) || !jpegIsComplete(jpeg))
        return std::nullopt;
    tjhandle tj = tjInitDecompress();
    if (!tj)
        return std::nullopt;
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    const bool read = tjDecompressHeader3(tj, reinterpret_cast<const unsigned char *>(jpeg.constData()),
                                          static_cast<unsigned long>(jpeg.size()), &width, &height, &subsampling,
                                          &colorspace) == 0;
    tjDestroy(tj);
    // A thumbnail is small: one larger than the photo is no thumbnail of it.
    if (!read || colorspace == TJCS_CMYK || colorspace == TJCS_YCCK || width > stored.width() || height > stored.height())
        return std::nullopt;
    const QSize size(width, height);
    if (!sameShape(size, stored))
        return std::nullopt;
    const QSize upright = swapsSides(orientation) ? size.transposed() : size;
    if (upright.width() < atLeast.width() || upright.height() < atLeast.height())
        return std::nullopt;
    const QImage decoded = decodeStrictly(jpeg, size);
    if (decoded.isNull())
        return std::nullopt;
    return orientedUpright(decoded, orientation);
}

} // namespace lumetra
