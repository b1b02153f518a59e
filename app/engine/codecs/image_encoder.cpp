#include "codecs/image_encoder.h"

#include "codecs/image_encoder_strips.h"
#include "codecs/png_bands.h"

#include <limits>
#include <memory>
#include <new>
#include <turbojpeg.h>

namespace lumetra {

QByteArray encodePng(const Image &image, WorkProgress *progress)
{
    return encodePngInBands(image, progress);
}

EncodedImage compressJpegRows(const uchar *rows, qsizetype stride, int width, int height, int quality)
{
    const std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitCompress(), tjDestroy);
    if (!handle)
        throw WriteError(std::string("could not start the JPEG encoder: ") + tjGetErrorStr2(nullptr));
    // Encoded straight into pooled memory of the worst-case size: only the pages the encoder writes
    // are touched, and a block kept from an earlier export has them already.
    const unsigned long capacity = tjBufSize(width, height, TJSAMP_444);
    if (capacity == static_cast<unsigned long>(-1) || capacity > std::numeric_limits<qsizetype>::max() / 2)
        throw WriteError("the picture is too large to encode as JPEG");
    PixelMemory memory;
    try {
        memory = PixelMemory(capacity);
    } catch (const std::bad_alloc &) {
        throw WriteError("out of memory encoding the JPEG");
    }
    auto *jpeg = static_cast<unsigned char *>(memory.data());
    unsigned long jpegSize = capacity;
    // The stored rows are the RGBA bytes (premultiplied) read in place, without a copy. No
    // progressive flag: baseline. TurboJPEG writes a JFIF marker for YCbCr output.
    const int failed = tjCompress2(handle.get(), rows, width, int(stride), height, TJPF_RGBA, &jpeg, &jpegSize,
                                   TJSAMP_444, quality, TJFLAG_ACCURATEDCT | TJFLAG_NOREALLOC);
    if (failed)
        throw WriteError(std::string("could not encode JPEG: ") + tjGetErrorStr2(handle.get()));
    return EncodedImage(std::move(memory), qsizetype(jpegSize));
}

EncodedImage encodeJpegPooled(const Image &image, int quality, WorkProgress *progress)
{
    if (image.isNull())
        throw WriteError("there is no picture to write");
    if (std::optional<EncodedImage> joined = encodeJpegInStrips(image, quality, progress))
        return std::move(*joined);
    EncodedImage whole = compressJpegRows(image.constBits(), image.bytesPerLine(), image.width(), image.height(), quality);
    if (progress)
        progress->advance(image.height());
    return whole;
}

QByteArray encodeJpeg(const Image &image, int quality) { return encodeJpegPooled(image, quality).toByteArray(); }

} // namespace lumetra
