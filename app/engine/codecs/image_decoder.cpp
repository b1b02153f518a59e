#include "codecs/image_decoder.h"

#include "codecs/file_integrity.h"
#include "codecs/heif_decoder.h"
#include "codecs/jxl_decoder.h"
#include "codecs/raw_decoder.h"
#include "codecs/tiff_decoder.h"
#include "files/file_read.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <optional>

namespace lumetra {

namespace {

// Qt refuses images above 128 MB by default, less than one 40-megapixel photo. Allow the largest
// picture we accept (4 bytes a pixel) plus room for the decoder's own conversions; checked on every
// decode, since the limit is the whole process's and anyone may have lowered it meanwhile.
void raiseAllocationLimit()
{
    constexpr int kLimitMb = int((qint64(kMaxImageSide) * kMaxImageSide * 4) / (1024 * 1024) * 2);
    if (QImageReader::allocationLimit() < kLimitMb)
        QImageReader::setAllocationLimit(kLimitMb);
}

// Some codecs fill what is missing of a truncated file with grey or leave rows blank and only warn;
// refuse such files before decoding them.
void checkComplete(const QByteArray &format, const QByteArray &bytes)
{
    bool complete = true;
    if (format == "jpeg" || format == "jpg")
        complete = jpegIsComplete(bytes) && jpegScansAreComplete(bytes);
    else if (format == "bmp")
        complete = bmpIsComplete(bytes);
    else if (format == "png")
        complete = pngIsComplete(bytes);
    else if (format == "gif")
        complete = gifFirstFrameIsComplete(bytes);
    if (!complete)
        throw DecodeError("the file is truncated or damaged (" + format.toUpper().toStdString() + ")");
}

Image fittedInto(const Image &image, QSize bound)
{
    if (!bound.isValid() || (image.width() <= bound.width() && image.height() <= bound.height()))
        return image;
    return Image(image.qimage().scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The formats Qt's readers do not know, each through its own library; nothing for the others.
std::optional<Image> decodeWithLibraries(const QByteArray &bytes)
{
    if (looksLikeHeif(bytes))
        return decodeHeif(bytes).image;
    if (looksLikeJxl(bytes))
        return decodeJxl(bytes);
    if (!mayBeRaw(bytes))
        return std::nullopt;
    if (std::optional<Image> developed = developRaw(bytes))
        return developed;
    return decodeTiff(bytes); // nothing for the TIFFs Qt reads better
}

Image decode(const QByteArray &bytes, QSize bound, bool toSRgb = true)
{
    if (bytes.isEmpty())
        throw DecodeError("the file is empty");
    if (std::optional<Image> decoded = decodeWithLibraries(bytes))
        return fittedInto(*decoded, bound);
    raiseAllocationLimit();
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        throw DecodeError("not a picture in a known format");
    const QByteArray format = reader.format();
    const QSize announced = reader.size();
    if (announced.isValid() && (announced.width() > kMaxImageSide || announced.height() > kMaxImageSide))
        throw DecodeError(QStringLiteral("the picture is too large (%1 × %2; at most %3 × %3)")
                              .arg(announced.width())
                              .arg(announced.height())
                              .arg(kMaxImageSide)
                              .toStdString());
    checkComplete(format, bytes);
    if (bound.isValid() && announced.isValid() &&
        (announced.width() > bound.width() || announced.height() > bound.height()))
        reader.setScaledSize(announced.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));

    QImage frame = reader.read();
    if (frame.isNull())
        throw DecodeError("the picture cannot be decoded: " + reader.errorString().toStdString());
    if (frame.colorSpace().isValid() && frame.colorSpace() != QColorSpace::SRgb) {
        if (toSRgb)
            frame.convertToColorSpace(QColorSpace::SRgb);
        else
            frame.setColorSpace(QColorSpace::SRgb);
    }
    if (bound.isValid() && (frame.width() > bound.width() || frame.height() > bound.height()))
        frame = frame.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return Image(std::move(frame));
}

QByteArray readAll(const QString &path)
{
    try {
        return readRegularFile(path, kMaxPictureFileBytes);
    } catch (const FileReadError &error) {
        throw DecodeError(error.what());
    }
}

} // namespace

Image decodeFile(const QString &path) { return decode(readAll(path), QSize()); }

Image decodeThumbnail(const QString &path, QSize bound) { return decode(readAll(path), bound); }

Image decodeBytes(const QByteArray &bytes) { return decode(bytes, QSize()); }

Image decodeStoredPixels(const QByteArray &bytes) { return decode(bytes, QSize(), false); }

} // namespace lumetra
