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
    unsigned char *jpeg = nullptr;
    unsigned long jpegSize = 0;
    // The stored rows are the RGBA bytes (premultiplied) read in place, without a copy. No
    // progressive flag: baseline. TurboJPEG writes a JFIF marker for YCbCr output.
    const int failed = tjCompress2(handle.get(), image.constBits(), image.width(), int(image.bytesPerLine()),
                                   image.height(), TJPF_RGBA, &jpeg, &jpegSize, TJSAMP_444,
                                   quality, TJFLAG_ACCURATEDCT);
    const std::unique_ptr<unsigned char, void (*)(unsigned char *)> owned(jpeg, tjFree);
    if (failed)
        throw WriteError(std::string("could not encode JPEG: ") + tjGetErrorStr2(handle.get()));
    return QByteArray(reinterpret_cast<const char *>(jpeg), qsizetype(jpegSize));
}

} // namespace lumetra
