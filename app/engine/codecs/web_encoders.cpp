/*
 * Encodes a picture as WebP, AVIF or JPEG XL and returns the whole file as bytes. Each encoder
 * takes straight 8-bit pixels from one shared helper, which drops the alpha channel when every
 * pixel is opaque. The format of that QImage then settles the channel count for the codec and, for
 * WebP, the choice between lossy and lossless. The codecs read the pixels through a pointer and a
 * row stride, so the QImage has to stay alive until they have taken them in. Errors the code
 * checks for are thrown as WriteError, so no partial file is returned for them.
 */
#include "codecs/web_encoders.h"

#include <QImage>
#include <avif/avif.h>
#include <jxl/encode_cxx.h>
#include <jxl/thread_parallel_runner_cxx.h>
#include <memory>
#include <thread>
#include <webp/encode.h>

namespace lumetra {

namespace {

// The picture as the codecs take it: straight 8-bit RGBA, or RGB when every pixel is opaque.
QImage straightPixels(const Image &image)
{
    if (image.isNull())
        throw WriteError("there is no picture to write");
    const QImage &stored = image.qimage();
    // The pixel scan runs only when the format has an alpha channel at all. Going to RGBA8888 also
    // undoes premultiplication: a stored red of 64 at alpha 128 becomes about 128.
    QImage pixels = stored.convertToFormat(stored.hasAlphaChannel() && !isOpaque(stored) ? QImage::Format_RGBA8888
                                                                                          : QImage::Format_RGB888);
    if (pixels.isNull())
        throw WriteError("out of memory encoding the picture");
    return pixels;
}

// hardware_concurrency may return 0 when the count is unknown; the codecs then get one thread.
int cores() { return int(std::max(1u, std::thread::hardware_concurrency())); }

} // namespace

bool isOpaque(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return true;
    // The loop reads every fourth byte as alpha, so any other layout is converted first. It stops
    // at the first value below 255.
    const QImage rgba = image.format() == Image::kFormat ? image : image.convertToFormat(Image::kFormat);
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar *row = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x)
            if (row[4 * x + 3] != 0xFF)
                return false;
    }
    return true;
}

QByteArray encodeWebp(const Image &image)
{
    const QImage pixels = straightPixels(image);
    const bool alpha = pixels.format() == QImage::Format_RGBA8888;
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture))
        throw WriteError("could not start the WebP encoder");
    config.lossless = alpha ? 1 : 0;
    config.quality = alpha ? 75 : float(kWebpQuality); // for lossless, how hard it tries (cwebp's default)
    config.method = 4;
    config.thread_level = 1;
    // Must be set before the import below, which fills either the ARGB buffer (lossless) or the
    // YUV planes (lossy) according to this flag.
    picture.use_argb = config.lossless;
    picture.width = pixels.width();
    picture.height = pixels.height();
    QByteArray out;
    // libwebp hands over the file in pieces, so each call appends. The lambda captures nothing, as
    // it has to convert to a plain function pointer; the target array travels in custom_ptr
    // instead. Returning 1 lets the encoder go on.
    const auto write = [](const uint8_t *data, size_t size, const WebPPicture *p) -> int {
        static_cast<QByteArray *>(p->custom_ptr)->append(reinterpret_cast<const char *>(data), qsizetype(size));
        return 1;
    };
    picture.writer = write;
    picture.custom_ptr = &out;
    const bool imported = alpha ? WebPPictureImportRGBA(&picture, pixels.constBits(), int(pixels.bytesPerLine()))
                                : WebPPictureImportRGB(&picture, pixels.constBits(), int(pixels.bytesPerLine()));
    // A failed import skips the encoding. Either way the error code is read and the picture freed
    // before anything is thrown, since WebPPicture has no destructor to do it.
    const bool encoded = imported && WebPEncode(&config, &picture);
    const int error = picture.error_code;
    WebPPictureFree(&picture);
    if (!encoded)
        throw WriteError(error == VP8_ENC_ERROR_OUT_OF_MEMORY ? "out of memory encoding the WebP"
                         : error == VP8_ENC_ERROR_BAD_DIMENSION ? "the picture is too large for WebP (16383 a side)"
                                                                : "could not encode WebP");
    return out;
}

QByteArray encodeAvif(const Image &image)
{
    const QImage pixels = straightPixels(image);
    const bool alpha = pixels.format() == QImage::Format_RGBA8888;
    const std::unique_ptr<avifImage, decltype(&avifImageDestroy)> avif(
        avifImageCreate(uint32_t(pixels.width()), uint32_t(pixels.height()), 8, AVIF_PIXEL_FORMAT_YUV444),
        avifImageDestroy);
    if (!avif)
        throw WriteError("out of memory encoding the AVIF");
    // These are more than tags: the matrix and the range also steer avifImageRGBToYUV, so they
    // must be set before that call.
    avif->colorPrimaries = AVIF_COLOR_PRIMARIES_BT709;
    avif->transferCharacteristics = AVIF_TRANSFER_CHARACTERISTICS_SRGB;
    avif->matrixCoefficients = AVIF_MATRIX_COEFFICIENTS_BT601;
    avif->yuvRange = AVIF_RANGE_FULL;
    avifRGBImage rgb;
    // Takes the size and depth from the image, so it comes after the image is created and before
    // the fields set here, which it would overwrite.
    avifRGBImageSetDefaults(&rgb, avif.get());
    rgb.format = alpha ? AVIF_RGB_FORMAT_RGBA : AVIF_RGB_FORMAT_RGB;
    rgb.depth = 8;
    rgb.pixels = const_cast<uint8_t *>(pixels.constBits());
    rgb.rowBytes = uint32_t(pixels.bytesPerLine());
    if (avifImageRGBToYUV(avif.get(), &rgb) != AVIF_RESULT_OK)
        throw WriteError("could not encode AVIF: colour conversion failed");

    const std::unique_ptr<avifEncoder, decltype(&avifEncoderDestroy)> encoder(avifEncoderCreate(), avifEncoderDestroy);
    if (!encoder)
        throw WriteError("could not start the AVIF encoder");
    encoder->maxThreads = cores();
    encoder->speed = kAvifSpeed;
    // AVIF quantizers run from 0 (lossless) to 63 (coarsest), so the smaller number is the better
    // quality.
    encoder->minQuantizer = kAvifMinQuantizer;
    encoder->maxQuantizer = kAvifMaxQuantizer;
    encoder->minQuantizerAlpha = AVIF_QUANTIZER_LOSSLESS;
    encoder->maxQuantizerAlpha = AVIF_QUANTIZER_LOSSLESS;
    avifRWData output = AVIF_DATA_EMPTY;
    const avifResult result = avifEncoderWrite(encoder.get(), avif.get(), &output);
    if (result != AVIF_RESULT_OK) {
        avifRWDataFree(&output);
        throw WriteError(std::string("could not encode AVIF: ") + avifResultToString(result));
    }
    // The output buffer belongs to libavif and is copied before it is freed; the error path above
    // frees it too.
    QByteArray bytes(reinterpret_cast<const char *>(output.data), qsizetype(output.size));
    avifRWDataFree(&output);
    return bytes;
}

QByteArray encodeJxl(const Image &image)
{
    const QImage pixels = straightPixels(image);
    const bool alpha = pixels.format() == QImage::Format_RGBA8888;
    const JxlEncoderPtr encoder = JxlEncoderMake(nullptr);
    const JxlThreadParallelRunnerPtr runner = JxlThreadParallelRunnerMake(nullptr, size_t(cores()));
    if (!encoder || !runner)
        throw WriteError("could not start the JPEG XL encoder");
    JxlEncoder *enc = encoder.get();
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = uint32_t(pixels.width());
    info.ysize = uint32_t(pixels.height());
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    // JPEG XL counts alpha as an extra channel, so the colour channels stay at 3. These two fields
    // must agree with the 4 or 3 channels of the pixel format below.
    info.alpha_bits = alpha ? 8 : 0;
    info.num_extra_channels = alpha ? 1 : 0;
    // Lets the encoder work in its own XYB colour space, which suits lossy coding.
    info.uses_original_profile = JXL_FALSE;
    JxlColorEncoding srgb;
    JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);
    if (JxlEncoderSetParallelRunner(enc, JxlThreadParallelRunner, runner.get()) != JXL_ENC_SUCCESS ||
        JxlEncoderSetBasicInfo(enc, &info) != JXL_ENC_SUCCESS || JxlEncoderSetColorEncoding(enc, &srgb) != JXL_ENC_SUCCESS)
        throw WriteError("could not encode JPEG XL: the picture's description was refused");
    // The settings belong to the encoder and are released with it.
    JxlEncoderFrameSettings *settings = JxlEncoderFrameSettingsCreate(enc, nullptr);
    JxlEncoderSetFrameDistance(settings, kJxlDistance);
    JxlEncoderFrameSettingsSetOption(settings, JXL_ENC_FRAME_SETTING_EFFORT, kJxlEffort);
    // The last field is the row alignment. Giving the stride itself makes the encoder skip
    // QImage's padding: 5 RGB pixels take 15 bytes, rounded up to the stride of 16.
    const JxlPixelFormat format{uint32_t(alpha ? 4 : 3), JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN,
                                size_t(pixels.bytesPerLine())};
    if (JxlEncoderAddImageFrame(settings, &format, pixels.constBits(), size_t(pixels.sizeInBytes())) != JXL_ENC_SUCCESS)
        throw WriteError("could not encode JPEG XL: the pixels were refused");
    // Says that no more frames follow; without it the loop below could not bring the file to its
    // end.
    JxlEncoderCloseInput(enc);
    QByteArray out(qsizetype(64 * 1024), Qt::Uninitialized);
    qsizetype written = 0;
    for (;;) {
        // Recomputed on each pass because resize may move the buffer; only the offset in written
        // stays valid. The buffer doubles from 64 KB to 128 KB and so on, and is trimmed after the
        // loop.
        auto *next = reinterpret_cast<uint8_t *>(out.data() + written);
        size_t room = size_t(out.size() - written);
        const JxlEncoderStatus status = JxlEncoderProcessOutput(enc, &next, &room);
        written = reinterpret_cast<char *>(next) - out.data();
        if (status == JXL_ENC_SUCCESS)
            break;
        if (status != JXL_ENC_NEED_MORE_OUTPUT)
            throw WriteError("could not encode JPEG XL");
        out.resize(out.size() * 2);
    }
    out.resize(written);
    return out;
}

} // namespace lumetra
