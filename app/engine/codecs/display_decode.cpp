#include "codecs/display_decode.h"

#include "render/area_shrink.h"
#include "codecs/display_decode_bands.h"
#include "codecs/exif_thumbnail.h"
#include "codecs/file_integrity.h"
#include "files/file_read.h"
#include "codecs/image_decoder.h"
#include "codecs/jpeg_header.h"
#include "codecs/heif_decoder.h"
#include "codecs/raw_decoder.h"
#include "codecs/picture_limits.h"
#include "support/pixel_memory.h"

#include <QColorSpace>
#include <future>
#include <turbojpeg.h>

namespace lumetra {

namespace {

// A FIFO or device named like a picture is refused rather than read (it would hold a worker). The
// bytes live in `memory`, taken from the pixel pool: a fresh 13 MB buffer per picture cost more in
// page faults than reading the file.
QByteArray readFile(const QString &path, PixelMemory &memory)
{
    try {
        return readRegularFile(path, kMaxPictureFileBytes, memory);
    } catch (const FileReadError &error) {
        throw DecodeError(error.what());
    }
}

// What the screen draws without converting: 32-bit pixels, opaque or premultiplied.
QImage forScreen(QImage image)
{
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied)
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

QImage reducedTo(const QImage &image, QSize size)
{
    if (image.size() == size)
        return image;
    if (const QImage shrunk = shrinkByArea(image, size); !shrunk.isNull())
        return shrunk;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Any format, through the general decoder: decoded whole, then reduced.
DisplayPicture decodeWhole(const QByteArray &bytes, QSize bound)
{
    const QImage whole = decodeBytes(bytes).qimage();
    DisplayPicture picture;
    picture.fullSize = whole.size();
    picture.image = forScreen(reducedTo(whole, displaySizeWithin(whole.size(), bound)));
    return picture;
}

struct TurboHandle {
    tjhandle handle = tjInitDecompress();
    ~TurboHandle()
    {
        if (handle)
            tjDestroy(handle);
    }
};

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr int kPixelFormat = TJPF_BGRX;
#else
constexpr int kPixelFormat = TJPF_XRGB;
#endif

// From this size a file with restart markers is worth cutting in two for the second core.
constexpr qsizetype kHalvesFrom = qsizetype(1) << 20;

// The JPEG decoded into `rows` rows of 32-bit pixels at `into`, at the scale that gives `width`
// pixels per row; false on a fatal error (warnings leave a usable picture).
bool decompress(const QByteArray &jpeg, uchar *into, int width, qsizetype stride, int rows, int flags)
{
    TurboHandle tj;
    return tj.handle && (tjDecompress2(tj.handle, reinterpret_cast<const unsigned char *>(jpeg.constData()),
                                       static_cast<unsigned long>(jpeg.size()), into, width, int(stride), rows,
                                       kPixelFormat, flags) == 0 ||
                         tjGetErrorCode(tj.handle) != TJERR_FATAL);
}

// The picture into `decoded`, in two halves side by side when the file allows it.
// Without restart markers the whole decode stays in one call on one core: entropy decoding is about
// nine tenths of a reduced decode and cannot be split, the inverse transform runs inside the codec,
// and what could follow on the other core (colour conversion, the shrink) is a few milliseconds of
// a 45-megapixel photo, and nothing gained when that core is busy.
bool decompressPicture(const QByteArray &jpeg, QImage &decoded, tjscalingfactor scale, int flags)
{
    const std::optional<JpegHalves> halves = jpeg.size() >= kHalvesFrom ? splitAtRestartMarker(jpeg) : std::nullopt;
    if (!halves)
        return decompress(jpeg, decoded.bits(), decoded.width(), decoded.bytesPerLine(), decoded.height(), flags);
    const int topRows = TJSCALED(halves->topRows, scale);
    uchar *top = decoded.bits();
    uchar *bottom = decoded.scanLine(topRows);
    auto bottomDone = std::async(std::launch::async, [&] {
        return decompress(halves->bottom, bottom, decoded.width(), decoded.bytesPerLine(), decoded.height() - topRows, flags);
    });
    const bool topDone = decompress(halves->top, top, decoded.width(), decoded.bytesPerLine(), topRows, flags);
    return bottomDone.get() && topDone;
}

// The smallest scale the codec offers that still gives at least `needed` pixels (the stored picture).
tjscalingfactor scaleFor(QSize stored, QSize needed)
{
    int count = 0;
    const tjscalingfactor *factors = tjGetScalingFactors(&count);
    tjscalingfactor best{1, 1};
    for (int i = 0; i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num > f.denom)
            continue;
        const int w = TJSCALED(stored.width(), f);
        const int h = TJSCALED(stored.height(), f);
        if (w >= needed.width() && h >= needed.height() && qint64(w) * h < qint64(TJSCALED(stored.width(), best)) * TJSCALED(stored.height(), best))
            best = f;
    }
    return best;
}

// Pixels decoded from a JPEG brought from the colour space its profile gives to sRGB.
void toSrgb(QImage &decoded, const QByteArray &iccProfile)
{
    if (iccProfile.isEmpty())
        return;
    const QColorSpace space = QColorSpace::fromIccProfile(iccProfile);
    if (space.isValid() && space != QColorSpace::SRgb) {
        decoded.setColorSpace(space);
        decoded.convertToColorSpace(QColorSpace::SRgb);
    }
}

// A JPEG at reduced scale; a null image when the codec cannot take this file (the general
// decoder then tries).
DisplayPicture decodeJpeg(const QByteArray &bytes, QSize bound)
{
    TurboHandle tj;
    if (!tj.handle)
        return {};
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto size = static_cast<unsigned long>(bytes.size());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.handle, data, size, &width, &height, &subsampling, &colorspace) != 0)
        return {};
    if (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK)
        return {};
    checkAnnouncedSize(width, height);
    // The walk over the file's markers runs beside the decode, which leaves the other core idle.
    std::future<bool> complete = std::async(std::launch::async, [&bytes] { return jpegIsComplete(bytes); });
    const auto checked = [&complete] {
        if (!complete.get())
            throw DecodeError("the file is truncated or damaged (JPEG)");
    };

    const JpegHeader header = readJpegHeader(bytes);
    const bool sideways = swapsSides(header.orientation);
    const QSize stored(width, height);
    const QSize upright = sideways ? stored.transposed() : stored;
    const QSize shown = displaySizeWithin(upright, bound);
    const tjscalingfactor scale = scaleFor(stored, sideways ? shown.transposed() : shown);

    // Pooled: a fresh buffer of this size costs more to fault in than to decode into.
    QImage decoded = pooledImage(TJSCALED(width, scale), TJSCALED(height, scale), QImage::Format_RGB32);
    if (decoded.isNull())
        throw DecodeError("not enough memory for the picture");
    // A reduced picture is for the screen only: the faster inverse transform and chroma upsampling
    // differ from the exact ones by a level or two, unseen at that size. At full scale it may be
    // shown pixel for pixel, so it stays exact.
    const bool reduced = scale.num < scale.denom;
    const int flags = reduced ? TJFLAG_FASTDCT | TJFLAG_FASTUPSAMPLE : 0;
    const bool done = decompressPicture(bytes, decoded, scale, flags);
    checked();
    if (!done)
        return {};

    toSrgb(decoded, header.iccProfile);
    DisplayPicture picture;
    picture.fullSize = upright;
    picture.image = reducedTo(orientedUpright(decoded, header.orientation), shown);
    return picture;
}

DisplayPicture decodeForScreen(const QByteArray &bytes, QSize bound);

// A raw file's embedded preview, turned upright as the raw data is, for the developed picture's
// full size. Nothing when the bytes are no raw file or the preview cannot be shown (the raw data is
// then developed instead).
std::optional<DisplayPicture> rawPreviewPicture(const QByteArray &bytes, QSize bound)
{
    std::optional<RawPreview> preview;
    QImage stored;
    try {
        preview = rawPreview(bytes);
        if (!preview)
            return std::nullopt;
        // Decoded to fit a square of the bound's longer side, since it may still have to turn.
        const int side = bound.isValid() ? std::max(bound.width(), bound.height()) : -1;
        stored = preview->jpeg.isEmpty() ? preview->bitmap : decodeForScreen(preview->jpeg, QSize(side, side)).image;
    } catch (const DecodeError &) {
        return std::nullopt;
    }
    if (stored.isNull())
        return std::nullopt;
    // Some cameras store the preview already upright: turn it only when its shape says it lies.
    const QSize upright = preview->fullSize;
    const bool lies = swapsSides(preview->orientation) && (stored.width() > stored.height()) != (upright.width() > upright.height());
    const QImage shown = lies || !swapsSides(preview->orientation) ? orientedUpright(stored, preview->orientation) : stored;
    DisplayPicture picture;
    picture.fullSize = upright;
    picture.image = forScreen(reducedTo(shown, displaySizeWithin(shown.size(), displaySizeWithin(upright, bound))));
    return picture;
}

DisplayPicture decodeForScreen(const QByteArray &bytes, QSize bound)
{
    if (bytes.isEmpty())
        throw DecodeError("the file is empty");
    if (looksLikeJpeg(bytes)) {
        DisplayPicture picture = decodeJpeg(bytes, bound);
        if (!picture.image.isNull())
            return picture;
    }
    if (mayBeRaw(bytes))
        if (std::optional<DisplayPicture> preview = rawPreviewPicture(bytes, bound))
            return std::move(*preview);
    if (looksLikeHeif(bytes)) {
        const HeifPicture heif = decodeHeif(bytes, bound);
        DisplayPicture picture;
        picture.fullSize = heif.fullSize;
        picture.image = forScreen(reducedTo(heif.image.qimage(), displaySizeWithin(heif.fullSize, bound)));
        return picture;
    }
    return decodeWhole(bytes, bound);
}

// The size a picture of `upright` is drawn at to cover `cell`, cropped; without a cell, the
// picture's own size.
QSize coverOf(QSize upright, QSize cell)
{
    return cell.isValid() && !cell.isEmpty() ? upright.scaled(cell, Qt::KeepAspectRatioByExpanding) : upright;
}

// The photo's embedded thumbnail, when it will do. The main picture passes the same checks as for
// a decode (its header's size, its segments whole), so a file the viewer cannot show keeps showing
// as broken in the strip. A photo without one costs only the walk over its header.
std::optional<DisplayPicture> embeddedThumbnail(const QByteArray &bytes, QSize bound, QSize cell)
{
    const QByteArray embedded = exifThumbnailJpeg(bytes);
    if (embedded.isEmpty())
        return std::nullopt;
    TurboHandle tj;
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (!tj.handle || tjDecompressHeader3(tj.handle, reinterpret_cast<const unsigned char *>(bytes.constData()),
                                          static_cast<unsigned long>(bytes.size()), &width, &height, &subsampling,
                                          &colorspace) != 0)
        return std::nullopt;
    // A CMYK photo's profile is no profile for its thumbnail's colours.
    if (width > kMaxImageSide || height > kMaxImageSide || colorspace == TJCS_CMYK || colorspace == TJCS_YCCK ||
        !jpegIsComplete(bytes))
        return std::nullopt;
    const JpegHeader header = readJpegHeader(bytes);
    const QSize stored(width, height);
    const QSize upright = swapsSides(header.orientation) ? stored.transposed() : stored;
    const QSize fitted = displaySizeWithin(upright, bound);
    const QSize wanted = coverOf(upright, cell).boundedTo(fitted);
    std::optional<QImage> thumbnail = uprightExifThumbnail(embedded, stored, header.orientation, wanted);
    if (!thumbnail)
        return std::nullopt;
    toSrgb(*thumbnail, header.iccProfile);
    DisplayPicture picture;
    picture.fullSize = upright;
    picture.image = forScreen(reducedTo(*thumbnail, displaySizeWithin(thumbnail->size(), bound)));
    return picture;
}

} // namespace

QSize displaySizeWithin(QSize fullSize, QSize bound)
{
    if (!bound.isValid() || bound.isEmpty() || (fullSize.width() <= bound.width() && fullSize.height() <= bound.height()))
        return fullSize;
    return fullSize.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

DisplayPicture displayPictureFromBytes(const QByteArray &bytes, QSize bound) { return decodeForScreen(bytes, bound); }

DisplayPicture cellThumbnailFromBytes(const QByteArray &bytes, QSize bound, QSize cell)
{
    if (std::optional<DisplayPicture> embedded = embeddedThumbnail(bytes, bound, cell))
        return std::move(*embedded);
    return decodeForScreen(bytes, bound);
}

DisplayPicture decodeCellThumbnail(const QString &path, QSize bound, QSize cell)
{
    PixelMemory memory;
    return cellThumbnailFromBytes(readFile(path, memory), bound, cell);
}

DisplayPicture decodeForDisplay(const QString &path, QSize bound)
{
    PixelMemory memory;
    return displayPictureFromBytes(readFile(path, memory), bound);
}

} // namespace lumetra
