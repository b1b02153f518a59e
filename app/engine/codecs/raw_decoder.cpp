/*
 * Turns camera raw bytes held in memory into either the embedded preview or a developed picture.
 * Both public paths open their own LibRaw processor through one helper, which tests the leading
 * bytes, sets a memory ceiling and checks the announced sizes before anything is unpacked. Bytes
 * that LibRaw will not open give an empty optional, while a failure after opening becomes a
 * DecodeError. The processor lives only for the length of a call, so everything returned is copied
 * out of its buffers first.
 */
#include "codecs/raw_decoder.h"

#include "codecs/image_decoder.h"
#include "codecs/picture_limits.h"

#include <algorithm>
#include <cstring>
#include <libraw/libraw.h>
#include <memory>

namespace lumetra {

namespace {

bool startsWith(const QByteArray &bytes, const char *magic, qsizetype length)
{
    return bytes.size() >= length && std::memcmp(bytes.constData(), magic, size_t(length)) == 0;
}

// LibRaw's flip code (dcraw's numbering) as an EXIF orientation.
int orientationOfFlip(int flip)
{
    // Bit 1 mirrors left to right, bit 2 top to bottom and bit 4 swaps the axes. So 3 is both
    // mirrors, a half turn (EXIF 3), and 5 is a quarter turn anticlockwise (EXIF 8). Zero and
    // unknown codes leave the picture as stored.
    switch (flip) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 3;
    case 4: return 5;
    case 5: return 8;
    case 6: return 6;
    case 7: return 7;
    default: return 1;
    }
}

// A LibRaw processor on the bytes, with its limits set; nothing when LibRaw does not take them
// for a raw file. The bytes must outlive it.
std::unique_ptr<LibRaw> openRaw(const QByteArray &bytes)
{
    if (!mayBeRaw(bytes))
        return nullptr;
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPIONS_NO_MEMERR_CALLBACK | LIBRAW_OPIONS_NO_DATAERR_CALLBACK);
    // The raw buffer of the largest picture we open, 16-bit, with room for LibRaw's own copies.
    raw->imgdata.params.max_raw_memory_mb = unsigned(qint64(kMaxImageSide) * kMaxImageSide * 2 / (1024 * 1024));
    if (raw->open_buffer(const_cast<char *>(bytes.constData()), size_t(bytes.size())) != LIBRAW_SUCCESS)
        return nullptr;
    const libraw_image_sizes_t &sizes = raw->imgdata.sizes;
    checkAnnouncedSize(sizes.raw_width, sizes.raw_height);
    checkAnnouncedSize(sizes.width, sizes.height);
    // What this picture may allocate: its own raw buffer and four 16-bit channels, no more.
    const qint64 declared = qint64(sizes.raw_width) * sizes.raw_height * 2 + qint64(sizes.width) * sizes.height * 8;
    // For a 6000 × 4000 raw with the same visible size this is 48,000,000 + 192,000,000 bytes, 228
    // MB rounded down, plus 64 spare: 292. It replaces the general ceiling, which had to serve
    // until the sizes were known.
    raw->imgdata.params.max_raw_memory_mb = unsigned(std::min<qint64>(declared / (1024 * 1024) + 64, 4096));
    return raw;
}

[[noreturn]] void refuse(int code)
{
    throw DecodeError(std::string("the raw file cannot be decoded: ") + libraw_strerror(code));
}

QSize uprightSize(const LibRaw &raw)
{
    const QSize stored(raw.imgdata.sizes.width, raw.imgdata.sizes.height);
    const int flip = raw.imgdata.sizes.flip;
    // Codes 4 to 7 swap the axes: 6000 × 4000 with flip 6 stands upright as 4000 × 6000.
    return (flip & 4) ? stored.transposed() : stored;
}

} // namespace

bool mayBeRaw(const QByteArray &bytes)
{
    // The lengths are explicit because some signatures contain a zero byte. The last test starts
    // at byte 4, after the 4-byte length that opens an ISO media box.
    return startsWith(bytes, "II*\0", 4) || startsWith(bytes, "MM\0*", 4) || startsWith(bytes, "IIRO", 4) ||
           startsWith(bytes, "IIRS", 4) || startsWith(bytes, "MMOR", 4) || startsWith(bytes, "IIU\0", 4) ||
           startsWith(bytes, "FUJIFILM", 8) ||
           (bytes.size() >= 12 && std::memcmp(bytes.constData() + 4, "ftypcrx ", 8) == 0);
}

std::optional<RawPreview> rawPreview(const QByteArray &bytes)
{
    const std::unique_ptr<LibRaw> raw = openRaw(bytes);
    if (!raw)
        return std::nullopt;
    if (const int code = raw->unpack_thumb(); code != LIBRAW_SUCCESS)
        refuse(code);
    const libraw_thumbnail_t &thumb = raw->imgdata.thumbnail;
    RawPreview preview;
    preview.orientation = orientationOfFlip(raw->imgdata.sizes.flip);
    preview.fullSize = uprightSize(*raw);
    if (!thumb.thumb || thumb.tlength == 0)
        throw DecodeError("the raw file has no preview");
    if (thumb.tformat == LIBRAW_THUMBNAIL_JPEG) {
        preview.jpeg = QByteArray(thumb.thumb, qsizetype(thumb.tlength));
    } else if (thumb.tformat == LIBRAW_THUMBNAIL_BITMAP && qint64(thumb.twidth) * thumb.theight * 3 <= thumb.tlength &&
               thumb.twidth > 0 && thumb.theight > 0) {
        // The QImage only wraps LibRaw's thumbnail memory, which goes away with the processor on
        // return, hence the deep copy. The test above ensures the rows are all there: 160 × 120
        // needs 57,600 bytes.
        preview.bitmap = QImage(reinterpret_cast<const uchar *>(thumb.thumb), thumb.twidth, thumb.theight,
                                qsizetype(thumb.twidth) * 3, QImage::Format_RGB888)
                             .copy();
    } else {
        throw DecodeError("the raw file's preview is in a form we do not read");
    }
    return preview;
}

std::optional<Image> developRaw(const QByteArray &bytes)
{
    const std::unique_ptr<LibRaw> raw = openRaw(bytes);
    if (!raw)
        return std::nullopt;
    // These must be set before dcraw_process, which reads them while developing.
    libraw_output_params_t &params = raw->imgdata.params;
    params.use_camera_wb = 1;  // as shot
    params.output_color = 1;   // sRGB primaries
    params.output_bps = 8;
    params.gamm[0] = 1 / 2.4;  // the sRGB curve rather than BT.709's
    params.gamm[1] = 12.92;
    if (const int code = raw->unpack(); code != LIBRAW_SUCCESS)
        refuse(code);
    if (const int code = raw->dcraw_process(); code != LIBRAW_SUCCESS)
        refuse(code);
    int code = LIBRAW_SUCCESS;
    const std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t *)> developed(
        raw->dcraw_make_mem_image(&code), LibRaw::dcraw_clear_mem);
    if (!developed || code != LIBRAW_SUCCESS)
        refuse(code);
    // The wrap below relies on each of these: three 8-bit channels and enough bytes for every row.
    if (developed->type != LIBRAW_IMAGE_BITMAP || developed->colors != 3 || developed->bits != 8 ||
        qint64(developed->width) * developed->height * 3 > qint64(developed->data_size))
        throw DecodeError("the raw file developed into something unexpected");
    // The stride is given because LibRaw packs rows tightly, while QImage would assume 4-byte
    // alignment: a row 5 pixels wide is 15 bytes here, not 16.
    const QImage rgb(developed->data, developed->width, developed->height, qsizetype(developed->width) * 3,
                     QImage::Format_RGB888);
    return Image(rgb); // converted into the shared format, a copy of LibRaw's buffer
}

} // namespace lumetra
