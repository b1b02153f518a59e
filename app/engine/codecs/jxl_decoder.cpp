/*
 * Decodes a JPEG XL file by answering libjxl's events in a loop until the first full frame is
 * ready. The basic info fixes the size and channel count, the colour event may supply an ICC
 * profile, and the buffer request allocates the QImage that libjxl writes into directly. The pixel
 * format is shared by these steps, so the channel count must be set before the buffer is
 * allocated. The finished frame goes through the sRGB conversion, and every other status ends in a
 * DecodeError.
 */
#include "codecs/jxl_decoder.h"

#include "codecs/colour_to_srgb.h"
#include "codecs/image_decoder.h"
#include "codecs/picture_limits.h"

#include <jxl/decode_cxx.h>
#include <jxl/thread_parallel_runner_cxx.h>

namespace lumetra {

bool looksLikeJxl(const QByteArray &bytes)
{
    const JxlSignature signature =
        JxlSignatureCheck(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    return signature == JXL_SIG_CODESTREAM || signature == JXL_SIG_CONTAINER;
}

Image decodeJxl(const QByteArray &bytes)
{
    const JxlDecoderPtr decoder = JxlDecoderMake(nullptr);
    const JxlThreadParallelRunnerPtr runner =
        JxlThreadParallelRunnerMake(nullptr, JxlThreadParallelRunnerDefaultNumWorkerThreads());
    if (!decoder || !runner)
        throw DecodeError("not enough memory for the picture");
    JxlDecoder *dec = decoder.get();
    if (JxlDecoderSubscribeEvents(dec, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE) !=
            JXL_DEC_SUCCESS ||
        JxlDecoderSetParallelRunner(dec, JxlThreadParallelRunner, runner.get()) != JXL_DEC_SUCCESS)
        throw DecodeError("the JPEG XL decoder cannot start");
    // Asks for straight alpha, which is what Format_RGBA8888 below stands for.
    JxlDecoderSetUnpremultiplyAlpha(dec, JXL_TRUE);
    // libjxl reads from this memory without copying it, so bytes must stay unchanged until
    // decoding ends.
    JxlDecoderSetInput(dec, reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    // Tells libjxl that no more data will come; the whole file has been handed over.
    JxlDecoderCloseInput(dec);

    JxlBasicInfo info{};
    JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    QImage decoded;
    QByteArray icc;
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(dec);
        switch (status) {
        case JXL_DEC_BASIC_INFO:
            if (JxlDecoderGetBasicInfo(dec, &info) != JXL_DEC_SUCCESS)
                throw DecodeError("the file is truncated or damaged (JXL)");
            // Orientations 5 to 8 swap the sides of what comes out; the limit applies either way.
            checkAnnouncedSize(info.xsize, info.ysize);
            // Drops alpha for opaque pictures, at 3 bytes a pixel; the QImage format below is
            // chosen from this number.
            format.num_channels = info.alpha_bits > 0 ? 4 : 3;
            break;
        case JXL_DEC_COLOR_ENCODING: {
            size_t size = 0;
            // A profile that is missing, empty or of 16 MiB and more is not an error: icc stays
            // empty and decoding goes on.
            if (JxlDecoderGetICCProfileSize(dec, &format, JXL_COLOR_PROFILE_TARGET_DATA, &size) == JXL_DEC_SUCCESS &&
                size > 0 && size < (size_t(1) << 24)) {
                icc.resize(qsizetype(size));
                if (JxlDecoderGetColorAsICCProfile(dec, &format, JXL_COLOR_PROFILE_TARGET_DATA,
                                                   reinterpret_cast<uint8_t *>(icc.data()), size) != JXL_DEC_SUCCESS)
                    icc.clear();
            }
            break;
        }
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            const bool sideways = info.orientation >= JXL_ORIENT_TRANSPOSE;
            const int width = int(sideways ? info.ysize : info.xsize);
            const int height = int(sideways ? info.xsize : info.ysize);
            decoded = QImage(width, height, format.num_channels == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
            if (decoded.isNull())
                throw DecodeError("not enough memory for the picture");
            // libjxl writes rows of width × channels bytes with no padding unless told an alignment.
            format.align = size_t(decoded.bytesPerLine());
            size_t needed = 0;
            // The size libjxl asks for is compared with the allocation before it gets the pointer,
            // so a layout mismatch throws and nothing is written.
            if (JxlDecoderImageOutBufferSize(dec, &format, &needed) != JXL_DEC_SUCCESS ||
                needed > size_t(decoded.sizeInBytes()) ||
                JxlDecoderSetImageOutBuffer(dec, &format, decoded.bits(), size_t(decoded.sizeInBytes())) !=
                    JXL_DEC_SUCCESS)
                throw DecodeError("the file is truncated or damaged (JXL)");
            break;
        }
        case JXL_DEC_FULL_IMAGE: // the first frame is the picture; an animation stops here
            return Image(convertedToSrgb(decoded, icc));
        default: // an error, or input wanted past the end of the file
            throw DecodeError("the file is truncated or damaged (JXL)");
        }
    }
}

} // namespace lumetra
