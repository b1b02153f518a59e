/*
 * Decodes a picture from a file or from bytes, both routes ending in readFrame. The announced size
 * is checked before any pixels are decoded; the frame is then turned upright, converted to sRGB
 * and shrunk to the bound if one was given. Failures found on the way are thrown as DecodeError.
 */
#include "services/image_decoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>

namespace lumetra {

namespace {

// Qt refuses images above 128 MB by default, less than one 40-megapixel photo. Allow the largest
// picture we accept (4 bytes a pixel) plus room for the decoder's own conversions.
void raiseAllocationLimit()
{
    static const bool done = [] {
        QImageReader::setAllocationLimit(int((qint64(kMaxImageSide) * kMaxImageSide * 4) / (1024 * 1024) * 2));
        return true;
    }();
    (void)done;
}

Image readFrame(QImageReader &reader, QSize bound)
{
    raiseAllocationLimit();
    reader.setAutoTransform(true);
    if (!reader.canRead())
        throw DecodeError("not a picture in a known format");
    // Not every format can announce its size. When this is invalid, the limit check and the scaled
    // read below are both skipped.
    const QSize announced = reader.size();
    if (announced.isValid() && (announced.width() > kMaxImageSide || announced.height() > kMaxImageSide))
        throw DecodeError(QStringLiteral("the picture is too large (%1 × %2; at most %3 × %3)")
                              .arg(announced.width())
                              .arg(announced.height())
                              .arg(kMaxImageSide)
                              .toStdString());
    // A 4000 × 3000 picture bound to 200 × 200 is read at 200 × 150. A 10000 × 10 one bound to 100
    // × 100 would round to a height of 0, which expandedTo lifts to 1.
    if (bound.isValid() && announced.isValid() &&
        (announced.width() > bound.width() || announced.height() > bound.height()))
        reader.setScaledSize(announced.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));

    QImage frame = reader.read();
    if (frame.isNull())
        throw DecodeError(reader.errorString().toStdString());
    if (frame.colorSpace().isValid() && frame.colorSpace() != QColorSpace::SRgb)
        frame.convertToColorSpace(QColorSpace::SRgb);
    // The bound was applied to the stored size, before the automatic rotation. With a bound of 200
    // × 100, a 4000 × 3000 photo is read at 133 × 100, becomes 100 × 133 after a quarter turn and
    // has to shrink again. Frames without an announced size are also caught here.
    if (bound.isValid() && (frame.width() > bound.width() || frame.height() > bound.height()))
        frame = frame.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return Image(frame);
}

Image decodeFileBounded(const QString &path, QSize bound)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DecodeError(file.errorString().toStdString());
    if (file.size() == 0)
        throw DecodeError("the file is empty");
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    return readFrame(reader, bound);
}

} // namespace

// A default QSize is invalid, which readFrame takes as no bound.
Image decodeFile(const QString &path) { return decodeFileBounded(path, QSize()); }

Image decodeThumbnail(const QString &path, QSize bound) { return decodeFileBounded(path, bound); }

Image decodeBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        throw DecodeError("the file is empty");
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readFrame(reader, QSize());
}

} // namespace lumetra
