#include "codecs/tiff_decoder.h"

#include "codecs/colour_to_srgb.h"

#include "codecs/image_decoder.h"
#include "codecs/picture_limits.h"

#include <cstring>
#include <lcms2.h>
#include <memory>
#include <tiffio.h>
#include <vector>

namespace lumetra {

namespace {

// libtiff reading from the bytes in memory.
struct Source {
    const QByteArray *bytes;
    toff_t at = 0;
    bool cut = false; // a read went past the end: a tag's value (the profile, say) is missing
};

tmsize_t readBytes(thandle_t handle, void *into, tmsize_t size)
{
    auto *source = static_cast<Source *>(handle);
    const toff_t left = toff_t(source->bytes->size()) - std::min<toff_t>(source->at, toff_t(source->bytes->size()));
    const tmsize_t count = tmsize_t(std::min<toff_t>(toff_t(size), left));
    std::memcpy(into, source->bytes->constData() + source->at, size_t(count));
    source->at += toff_t(count);
    source->cut = source->cut || count < size;
    return count;
}

tmsize_t refuseWrite(thandle_t, void *, tmsize_t) { return 0; }

toff_t seekTo(thandle_t handle, toff_t offset, int whence)
{
    auto *source = static_cast<Source *>(handle);
    const toff_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? source->at : toff_t(source->bytes->size());
    if (offset > toff_t(source->bytes->size())) // past the end: reads there find nothing
        offset = toff_t(source->bytes->size());
    source->at = base + offset;
    return source->at;
}

int closeSource(thandle_t) { return 0; }
toff_t sizeOf(thandle_t handle) { return toff_t(static_cast<Source *>(handle)->bytes->size()); }
int noMap(thandle_t, void **, toff_t *) { return 0; }
void noUnmap(thandle_t, void *, toff_t) {}

// A damaged file is told by the results of the calls; libtiff's messages are dropped (handled).
int quiet(TIFF *, void *, const char *, const char *, va_list) { return 1; }

using Tiff = std::unique_ptr<TIFF, decltype(&TIFFClose)>;
using Profile = std::unique_ptr<void, decltype(&cmsCloseProfile)>;
using Transform = std::unique_ptr<void, decltype(&cmsDeleteTransform)>;

} // namespace

namespace {

// CMYK inks through the file's profile, 16 bits on the way (Little CMS's 8-bit path interpolates
// a coarser table, a dozen levels off in deep colours); nothing without a profile.
std::optional<Image> decodeCmyk(TIFF *tiff, const Source &source)
{
    uint16_t bits = 0, samples = 0, planar = PLANARCONFIG_CONTIG, inkSet = INKSET_CMYK;
    uint32_t width = 0, height = 0, iccSize = 0;
    void *icc = nullptr;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &inkSet);
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    // libtiff drops a tag it cannot read whole and goes on: without its profile the picture would
    // come out in the wrong colours.
    if (source.cut)
        throw DecodeError("the file is truncated or damaged (TIFF)");
    if (!TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &iccSize, &icc) || !icc || iccSize == 0)
        return std::nullopt; // Qt's reader converts it without a profile
    if ((bits != 8 && bits != 16) || (samples != 4 && samples != 5) || planar != PLANARCONFIG_CONTIG ||
        inkSet != INKSET_CMYK || TIFFIsTiled(tiff))
        return std::nullopt;
    checkAnnouncedSize(width, height);

    const Profile cmyk(cmsOpenProfileFromMem(icc, iccSize), cmsCloseProfile);
    const Profile srgb(cmsCreate_sRGBProfile(), cmsCloseProfile);
    if (!cmyk || !srgb || cmsGetColorSpace(cmyk.get()) != cmsSigCmykData)
        return std::nullopt;
    const bool alpha = samples == 5;
    const cmsUInt32Number in = COLORSPACE_SH(PT_CMYK) | CHANNELS_SH(4) | EXTRA_SH(alpha ? 1 : 0) | BYTES_SH(bits / 8);
    const Transform transform(cmsCreateTransform(cmyk.get(), in, srgb.get(), TYPE_RGBA_16, INTENT_RELATIVE_COLORIMETRIC,
                                                 cmsFLAGS_COPY_ALPHA | cmsFLAGS_BLACKPOINTCOMPENSATION),
                              cmsDeleteTransform);
    if (!transform)
        throw DecodeError("the picture's colour profile cannot be used");

    // Opaque to begin with: the transform writes alpha only when the file has it.
    QImage rgb(int(width), int(height), alpha ? QImage::Format_RGBA64 : QImage::Format_RGBX64);
    rgb.fill(Qt::black);
    const tmsize_t lineSize = TIFFScanlineSize(tiff);
    if (rgb.isNull() || lineSize < tmsize_t(width) * samples * (bits / 8))
        throw DecodeError("not enough memory for the picture");
    std::vector<uchar> line(static_cast<size_t>(lineSize));
    for (uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(tiff, line.data(), y, 0) < 0)
            throw DecodeError("the file is truncated or damaged (TIFF)");
        cmsDoTransform(transform.get(), line.data(), rgb.scanLine(int(y)), width);
    }
    return Image(rgb);
}

// RGB, grey and palette pictures through libtiff's RGBA reader, which writes R, G, B, A bytes with
// alpha premultiplied: the shared format as it is. Nothing for what Qt's reader does better.
std::optional<Image> decodeRgba(TIFF *tiff, const Source &source)
{
    uint16_t photometric = 0, orientation = ORIENTATION_TOPLEFT, bits = 0, format = SAMPLEFORMAT_UINT;
    uint32_t width = 0, height = 0, iccSize = 0;
    void *icc = nullptr;
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    const bool plain = photometric == PHOTOMETRIC_RGB || photometric == PHOTOMETRIC_MINISBLACK ||
                       photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_PALETTE;
    // libtiff's reader only flips: the four orientations that turn the picture are left to Qt.
    if (!plain || orientation > ORIENTATION_BOTLEFT || (bits != 8 && bits != 16) || format != SAMPLEFORMAT_UINT)
        return std::nullopt;
    if (source.cut)
        throw DecodeError("the file is truncated or damaged (TIFF)");
    checkAnnouncedSize(width, height);
    char why[1024] = {};
    if (!TIFFRGBAImageOK(tiff, why))
        return std::nullopt;
    QImage pixels(int(width), int(height), Image::kFormat);
    if (pixels.isNull())
        throw DecodeError("not enough memory for the picture");
    // Rows top first, as the orientation tag says they are meant; every error stops the read.
    if (pixels.bytesPerLine() != qsizetype(width) * 4 ||
        !TIFFReadRGBAImageOriented(tiff, width, height, reinterpret_cast<uint32_t *>(pixels.bits()),
                                   ORIENTATION_TOPLEFT, 1))
        throw DecodeError("the file is truncated or damaged (TIFF)");
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
    // libtiff packs A, B, G, R into a 32-bit word: R first in memory only on little-endian machines.
    pixels = pixels.rgbSwapped();
#endif
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &iccSize, &icc) && icc && iccSize > 0)
        return Image(convertedToSrgb(pixels, QByteArray(static_cast<const char *>(icc), qsizetype(iccSize))));
    return Image(pixels);
}

} // namespace

std::optional<Image> decodeTiff(const QByteArray &bytes)
{
    Source source{&bytes};
    const std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(TIFFOpenOptionsAlloc(),
                                                                                   TIFFOpenOptionsFree);
    if (!options)
        throw DecodeError("not enough memory for the picture");
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), quiet, nullptr);
    // No single allocation of libtiff's beyond the largest picture's pixels.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(kMaxImageSide) * kMaxImageSide * 4);
    Tiff tiff(TIFFClientOpenExt("picture", "rm", &source, readBytes, refuseWrite, seekTo, closeSource, sizeOf, noMap,
                                noUnmap, options.get()),
              TIFFClose);
    if (!tiff)
        return std::nullopt;
    uint16_t photometric = 0;
    if (!TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric))
        return std::nullopt;
    if (photometric == PHOTOMETRIC_SEPARATED)
        return decodeCmyk(tiff.get(), source);
    return decodeRgba(tiff.get(), source);
}

} // namespace lumetra
