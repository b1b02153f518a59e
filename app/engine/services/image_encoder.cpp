#include "services/image_encoder.h"

#include <QBuffer>
#include <QImageWriter>
#include <memory>
#include <turbojpeg.h>

namespace lumetra {

QByteArray encodePng(const Image &image)
{
    if (image.isNull())
        throw WriteError("there is no picture to write");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Straight (not premultiplied) 8-bit RGBA is what PNG stores.
    if (!writer.write(image.qimage().convertToFormat(QImage::Format_RGBA8888)))
        throw WriteError("could not encode PNG: " + writer.errorString().toStdString());
    return bytes;
}

QByteArray encodeJpeg(const Image &image, int quality)
{
    if (image.isNull())
        throw WriteError("there is no picture to write");
    const std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitCompress(), tjDestroy);
    if (!handle)
        throw WriteError(std::string("could not start the JPEG encoder: ") + tjGetErrorStr2(nullptr));
    // Encoded straight into the bytes handed back: the worst-case size is reserved but only the
    // pages the encoder writes are ever touched, and the unused tail is given back in place.
    const unsigned long capacity = tjBufSize(image.width(), image.height(), TJSAMP_444);
    if (capacity == static_cast<unsigned long>(-1))
        throw WriteError("the picture is too large to encode as JPEG");
    QByteArray bytes(qsizetype(capacity), Qt::Uninitialized);
    auto *jpeg = reinterpret_cast<unsigned char *>(bytes.data());
    unsigned long jpegSize = capacity;
    // The stored rows are the RGBA bytes (premultiplied) read in place, without a copy. No
    // progressive flag: baseline. TurboJPEG writes a JFIF marker for YCbCr output.
    const int failed = tjCompress2(handle.get(), image.constBits(), image.width(), int(image.bytesPerLine()),
                                   image.height(), TJPF_RGBA, &jpeg, &jpegSize, TJSAMP_444, quality,
                                   TJFLAG_ACCURATEDCT | TJFLAG_NOREALLOC);
    if (failed)
        throw WriteError(std::string("could not encode JPEG: ") + tjGetErrorStr2(handle.get()));
    bytes.truncate(qsizetype(jpegSize));
    bytes.squeeze();
    return bytes;
}

} // namespace lumetra
