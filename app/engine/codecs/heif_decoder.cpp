#include "codecs/heif_decoder.h"

#include "codecs/colour_to_srgb.h"
#include "codecs/image_decoder.h"
#include "codecs/jpeg_header.h"
#include "codecs/picture_limits.h"

#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <libheif/heif.h>
#include <memory>
#include <thread>
#include <vector>

namespace lumetra {

namespace {

quint32 be32(const uchar *p) { return qFromBigEndian<quint32>(p); }

// Where the box named `type` lies among the boxes of [begin, end): its payload's start and end.
bool findBox(const uchar *data, qint64 begin, qint64 end, const char *type, qint64 &payload, qint64 &payloadEnd)
{
    for (qint64 pos = begin; pos + 8 <= end;) {
        qint64 size = be32(data + pos);
        qint64 header = 8;
        if (size == 1) {
            if (pos + 16 > end)
                return false;
            size = qint64(qFromBigEndian<quint64>(data + pos + 8) & 0x7FFFFFFFFFFFFFFFull);
            header = 16;
        } else if (size == 0) {
            size = end - pos;
        }
        if (size < header || size > end - pos)
            return false;
        if (std::memcmp(data + pos + 4, type, 4) == 0) {
            payload = pos + header;
            payloadEnd = pos + size;
            return true;
        }
        pos += size;
    }
    return false;
}

const char *const kBrands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1", "avif", "avis"};

bool isHeifBrand(const uchar *brand)
{
    for (const char *known : kBrands)
        if (std::memcmp(brand, known, 4) == 0)
            return true;
    return false;
}

[[noreturn]] void refuse(const heif_error &error)
{
    // libheif's messages may end in line breaks: the reason is one line.
    const QString message = QString::fromUtf8(error.message ? error.message : "HEIF error").simplified();
    throw DecodeError("the picture cannot be decoded: " + message.toStdString());
}

void check(const heif_error &error)
{
    if (error.code != heif_error_Ok)
        refuse(error);
}

using Context = std::unique_ptr<heif_context, decltype(&heif_context_free)>;
using Handle = std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)>;

// The colours the handle describes, as a colour space: the ICC profile first, else the coded
// primaries and transfer. Invalid when the file says nothing (sRGB is then assumed).
QColorSpace colourSpaceOf(const heif_image_handle *handle)
{
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
        QByteArray icc(qsizetype(heif_image_handle_get_raw_color_profile_size(handle)), Qt::Uninitialized);
        if (!icc.isEmpty() && heif_image_handle_get_raw_color_profile(handle, icc.data()).code == heif_error_Ok)
            return QColorSpace::fromIccProfile(icc);
        return {};
    }
    heif_color_profile_nclx *nclx = nullptr;
    if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok || !nclx)
        return {};
    const std::unique_ptr<heif_color_profile_nclx, decltype(&heif_nclx_color_profile_free)> owned(
        nclx, heif_nclx_color_profile_free);
    const int primaries = nclx->color_primaries;
    const int transfer = nclx->transfer_characteristics;
    const bool srgbPrimaries = primaries == 1 || primaries == 2; // BT.709, or unspecified
    const bool srgbTransfer = transfer == 1 || transfer == 2 || transfer == 6 || transfer == 13 || transfer == 14 ||
                              transfer == 15;
    if (srgbPrimaries && srgbTransfer)
        return {};
    return colourSpaceFromPrimaries({nclx->color_primary_white_x, nclx->color_primary_white_y},
                                    {nclx->color_primary_red_x, nclx->color_primary_red_y},
                                    {nclx->color_primary_green_x, nclx->color_primary_green_y},
                                    {nclx->color_primary_blue_x, nclx->color_primary_blue_y}, transfer);
}

// Whether the item properties hold a rotation or a mirroring (which libheif applies).
bool hasTransformProperties(const QByteArray &bytes)
{
    const auto *d = reinterpret_cast<const uchar *>(bytes.constData());
    qint64 meta = 0, metaEnd = 0, iprp = 0, iprpEnd = 0, ipco = 0, ipcoEnd = 0, found = 0, foundEnd = 0;
    if (!findBox(d, 0, bytes.size(), "meta", meta, metaEnd) || !findBox(d, meta + 4, metaEnd, "iprp", iprp, iprpEnd) ||
        !findBox(d, iprp, iprpEnd, "ipco", ipco, ipcoEnd))
        return false;
    return findBox(d, ipco, ipcoEnd, "irot", found, foundEnd) || findBox(d, ipco, ipcoEnd, "imir", found, foundEnd);
}

// The EXIF orientation of the image's metadata; 1 when it has none. A file with rotation or
// mirroring boxes is upright once they are applied: its EXIF tag then only repeats them (some
// cameras keep the original value there), so it is left alone.
int exifOrientationOf(const QByteArray &bytes, const heif_image_handle *handle)
{
    if (hasTransformProperties(bytes))
        return 1;
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) != 1)
        return 1;
    const size_t size = heif_image_handle_get_metadata_size(handle, id);
    if (size < 4 + 8 || size > (size_t(1) << 26))
        return 1;
    QByteArray exif(qsizetype(size), Qt::Uninitialized);
    if (heif_image_handle_get_metadata(handle, id, exif.data()).code != heif_error_Ok)
        return 1;
    // The payload starts with the offset of the TIFF header after these four bytes.
    const auto *d = reinterpret_cast<const uchar *>(exif.constData());
    const quint32 offset = be32(d);
    if (offset > size - 4)
        return 1;
    const int orientation = exifOrientationOfTiff(d + 4 + offset, qsizetype(size - 4 - offset));
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

} // namespace

bool looksLikeHeif(const QByteArray &bytes)
{
    const auto *d = reinterpret_cast<const uchar *>(bytes.constData());
    if (bytes.size() < 16 || std::memcmp(d + 4, "ftyp", 4) != 0)
        return false;
    const qint64 size = be32(d);
    if (size < 16 || size > bytes.size())
        return false;
    if (isHeifBrand(d + 8))
        return true;
    for (qint64 at = 16; at + 4 <= size; at += 4) // compatible brands
        if (isHeifBrand(d + at))
            return std::memcmp(d + 8, "crx ", 4) != 0; // camera raw files borrow the container
    return false;
}

qint64 heifItemCount(const QByteArray &bytes)
{
    const auto *d = reinterpret_cast<const uchar *>(bytes.constData());
    qint64 meta = 0, metaEnd = 0, iinf = 0, iinfEnd = 0;
    if (!findBox(d, 0, bytes.size(), "meta", meta, metaEnd) || !findBox(d, meta + 4, metaEnd, "iinf", iinf, iinfEnd))
        return -1;
    if (iinf + 4 > iinfEnd)
        return -1;
    const int version = d[iinf];
    if (version == 0)
        return iinf + 6 <= iinfEnd ? qFromBigEndian<quint16>(d + iinf + 4) : -1;
    return iinf + 8 <= iinfEnd ? qint64(be32(d + iinf + 4)) : -1;
}

namespace {

// The thumbnail the file embeds that covers `bound` with the fewest pixels; nothing when none does.
Handle coveringThumbnail(const heif_image_handle *primary, QSize bound)
{
    if (!bound.isValid())
        return Handle(nullptr, heif_image_handle_release);
    const int count = std::min(heif_image_handle_get_number_of_thumbnails(primary), 8);
    std::vector<heif_item_id> ids(size_t(std::max(count, 0)));
    const int listed = count > 0 ? heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count) : 0;
    const QSize full(heif_image_handle_get_width(primary), heif_image_handle_get_height(primary));
    const QSize shown = full.scaled(bound, Qt::KeepAspectRatio).boundedTo(full);
    Handle best(nullptr, heif_image_handle_release);
    for (int i = 0; i < listed; ++i) {
        heif_image_handle *thumb = nullptr;
        if (heif_image_handle_get_thumbnail(primary, ids[size_t(i)], &thumb).code != heif_error_Ok)
            continue;
        Handle candidate(thumb, heif_image_handle_release);
        const QSize size(heif_image_handle_get_width(thumb), heif_image_handle_get_height(thumb));
        // The same picture only: a thumbnail of another shape would show something else.
        const bool sameShape = std::abs(qint64(size.width()) * full.height() - qint64(size.height()) * full.width()) <=
                               qint64(full.width()) * 2;
        if (!sameShape || size.width() < shown.width() || size.height() < shown.height())
            continue;
        if (!best || qint64(size.width()) * size.height() <
                         qint64(heif_image_handle_get_width(best.get())) * heif_image_handle_get_height(best.get()))
            best = std::move(candidate);
    }
    return best;
}

// The handle's pixels, upright (libheif applies the transform boxes, `orientation` the EXIF tag),
// in sRGB from `colours`.
Image decodeHandle(const heif_image_handle *handle, int orientation, const QColorSpace &colours)
{
    checkAnnouncedSize(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle));
    const bool alpha = heif_image_handle_has_alpha_channel(handle);
    const std::unique_ptr<heif_decoding_options, decltype(&heif_decoding_options_free)> options(
        heif_decoding_options_alloc(), heif_decoding_options_free);
    options->convert_hdr_to_8bit = 1; // 10- and 12-bit pictures come out in 8 bits
    options->strict_decoding = 1;     // a damaged stream is an error, not a half picture
    heif_image *rawImage = nullptr;
    // Opaque pictures come out as RGB: Debian 12's libheif (1.15) overruns its buffer when asked
    // for RGBA from some AVIF files without alpha.
    check(heif_decode_image(handle, &rawImage, heif_colorspace_RGB,
                            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get()));
    const int width = heif_image_get_width(rawImage, heif_channel_interleaved);
    const int height = heif_image_get_height(rawImage, heif_channel_interleaved);
    int stride = 0;
    const uint8_t *pixels = heif_image_get_plane_readonly(rawImage, heif_channel_interleaved, &stride);
    if (!pixels || width <= 0 || height <= 0) {
        heif_image_release(rawImage);
        throw DecodeError("the picture cannot be decoded: no pixels came out");
    }
    const QImage::Format format = !alpha ? QImage::Format_RGB888
                                  : heif_image_handle_is_premultiplied_alpha(handle)
                                      ? QImage::Format_RGBA8888_Premultiplied
                                      : QImage::Format_RGBA8888;
    // The pixels stay in libheif's buffer until the conversions below have copied them.
    const QImage decoded(
        pixels, width, height, stride, format, [](void *image) { heif_image_release(static_cast<heif_image *>(image)); },
        rawImage);
    return Image(convertedToSrgb(orientedUpright(decoded, orientation), colours));
}

} // namespace

HeifPicture decodeHeif(const QByteArray &bytes, QSize bound)
{
    // libheif keeps a record per item before it decodes anything: a small file declaring millions
    // of them is refused here. Each item takes at least a few bytes of the item information box.
    const qint64 items = heifItemCount(bytes);
    if (items > kMaxHeifItems || items > bytes.size() / 8)
        throw DecodeError(QStringLiteral("the file declares too many items (%1)").arg(items).toStdString());

    Context context(heif_context_alloc(), heif_context_free);
    if (!context)
        throw DecodeError("not enough memory for the picture");
    heif_context_set_maximum_image_size_limit(context.get(), kMaxImageSide);
    heif_context_set_max_decoding_threads(context.get(), int(std::max(1u, std::thread::hardware_concurrency())));
    // `bytes` outlives the context, so libheif may read it in place.
    check(heif_context_read_from_memory_without_copy(context.get(), bytes.constData(), size_t(bytes.size()), nullptr));

    heif_image_handle *rawHandle = nullptr;
    check(heif_context_get_primary_image_handle(context.get(), &rawHandle));
    const Handle handle(rawHandle, heif_image_handle_release);
    checkAnnouncedSize(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get()));
    checkAnnouncedSize(heif_image_handle_get_ispe_width(handle.get()), heif_image_handle_get_ispe_height(handle.get()));
    const int orientation = exifOrientationOf(bytes, handle.get());
    const QColorSpace colours = colourSpaceOf(handle.get());

    HeifPicture picture;
    const QSize stored(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get()));
    picture.fullSize = swapsSides(orientation) ? stored.transposed() : stored;
    const Handle thumbnail = coveringThumbnail(handle.get(), swapsSides(orientation) ? bound.transposed() : bound);
    picture.image = decodeHandle(thumbnail ? thumbnail.get() : handle.get(), orientation, colours);
    return picture;
}

} // namespace lumetra
