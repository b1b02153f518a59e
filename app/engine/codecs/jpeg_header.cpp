/*
 * Walks a JPEG's marker segments up to the first scan and picks out the EXIF orientation, the ICC
 * profile and the EXIF thumbnail. Both public readers hand a visitor to one shared walker, which
 * checks that a segment lies inside the buffer before passing its payload on. The EXIF helpers
 * then parse that payload as a TIFF structure with bounds checks of their own, since its offsets
 * count from the TIFF header and not from the file. Turning a decoded picture upright is a
 * separate last step that needs only the orientation number.
 */
#include "codecs/jpeg_header.h"

#include <QTransform>
#include <map>
#include <optional>

namespace lumetra {

namespace {

quint16 read16(const uchar *p, bool bigEndian) { return bigEndian ? quint16(p[0] << 8 | p[1]) : quint16(p[1] << 8 | p[0]); }

quint32 read32(const uchar *p, bool bigEndian)
{
    // The casts come before the shifts because a byte of 0x80 or more moved up 24 bits would not
    // fit a signed int.
    return bigEndian ? quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]
                     : quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0];
}

// Whether a TIFF header is big-endian ("MM") or little-endian ("II"); none when it is no TIFF
// header at all.
std::optional<bool> tiffIsBigEndian(const uchar *tiff, qsizetype tiffSize)
{
    // Eight bytes hold the order mark, the number 42 and the offset of the first directory, so
    // callers may read that offset without another size check.
    if (tiffSize < 8)
        return std::nullopt;
    bool bigEndian;
    if (tiff[0] == 'M' && tiff[1] == 'M')
        bigEndian = true;
    else if (tiff[0] == 'I' && tiff[1] == 'I')
        bigEndian = false;
    else
        return std::nullopt;
    if (read16(tiff + 2, bigEndian) != 42)
        return std::nullopt;
    return bigEndian;
}

} // namespace

// Returns the tag's value as stored, so a number outside 1 to 8 can come back and the caller has
// to check the range.
int exifOrientationOfTiff(const uchar *tiff, qsizetype tiffSize)
{
    const std::optional<bool> order = tiffIsBigEndian(tiff, tiffSize);
    if (!order)
        return 0;
    const bool bigEndian = *order;
    const quint32 ifd = read32(tiff + 4, bigEndian);
    // The entry count takes two bytes, so the directory may start at tiffSize - 2 at the latest.
    // The subtraction can't go negative, as the header check has ensured at least 8 bytes.
    if (ifd > quint32(tiffSize - 2))
        return 0;
    const int entries = read16(tiff + ifd, bigEndian);
    for (int i = 0; i < entries; ++i) {
        // Entries are 12 bytes each and follow the two-byte count: with the directory at 8, entry
        // 1 starts at 8 + 2 + 12 = 22.
        const qsizetype at = qsizetype(ifd) + 2 + qsizetype(i) * 12;
        if (at + 12 > tiffSize)
            return 0;
        const uchar *entry = tiff + at;
        // An entry is tag, type, count and a four-byte value field at offset 8. A SHORT occupies
        // the first two bytes of that field in either byte order.
        if (read16(entry, bigEndian) == 0x0112 && read16(entry + 2, bigEndian) == 3 /* SHORT */)
            return read16(entry + 8, bigEndian);
    }
    return 0;
}

namespace {

// The orientation tag of IFD0 in an APP1 "Exif" payload; 0 when there is none.
int exifOrientation(const uchar *payload, qsizetype size)
{
    static const char kExif[] = {'E', 'x', 'i', 'f', 0, 0};
    // Six bytes of identifier plus the eight-byte TIFF header are the least worth parsing. APP1
    // also carries other data, such as XMP, which the comparison rejects.
    if (size < 6 + 8 || memcmp(payload, kExif, 6) != 0)
        return 0;
    return exifOrientationOfTiff(payload + 6, size - 6);
}

} // namespace

bool looksLikeJpeg(const QByteArray &bytes)
{
    // The casts matter where char is signed: 0xFF would then read as -1 and never compare equal.
    return bytes.size() >= 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF;
}

namespace {

// Calls visit(marker, payload, payloadSize) for each segment before the first scan, in order;
// stops early when visit returns false.
template <typename Visit> void forEachHeaderSegment(const QByteArray &bytes, Visit visit)
{
    if (!looksLikeJpeg(bytes))
        return;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype pos = 2;
    // Four bytes are the marker and its length field; both are read below before the segment's own
    // size is known.
    while (pos + 4 <= size) {
        if (data[pos] != 0xFF)
            break;
        const uchar marker = data[pos + 1];
        if (marker == 0xFF) { // fill byte
            // Moves one byte only, since the second 0xFF may itself be the one that begins the
            // marker.
            ++pos;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) // end of image, start of scan: no header segments follow
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // segments without a length
            pos += 2;
            continue;
        }
        const qsizetype length = read16(data + pos + 2, true);
        // The length counts its own two bytes, so 2 means an empty payload and less is invalid.
        // With pos 2 and length 16, the payload is 14 bytes from 6 and the next marker is at 20.
        if (length < 2 || pos + 2 + length > size)
            break;
        if (!visit(marker, data + pos + 4, length - 2))
            break;
        pos += 2 + length;
    }
}

// The JPEG thumbnail that IFD1 of an APP1 "Exif" payload points at; empty when there is none or
// when it does not lie wholly inside the payload.
QByteArray exifThumbnailOfPayload(const uchar *payload, qsizetype size)
{
    if (size < 6 + 8 || memcmp(payload, "Exif\0\0", 6) != 0)
        return {};
    const uchar *tiff = payload + 6;
    const qsizetype tiffSize = size - 6;
    const std::optional<bool> order = tiffIsBigEndian(tiff, tiffSize);
    if (!order)
        return {};
    const bool bigEndian = *order;
    // Gives -1 when the count itself lies outside the data, which keeps that case apart from a
    // directory with no entries.
    const auto entriesAt = [&](qsizetype ifd) { return ifd + 2 <= tiffSize ? int(read16(tiff + ifd, bigEndian)) : -1; };
    const qsizetype ifd0 = read32(tiff + 4, bigEndian);
    const int entries0 = entriesAt(ifd0);
    // The offset of the next directory follows the last entry. With IFD0 at 8 and two entries it
    // sits at 8 + 2 + 24 = 34, so the data must reach 38.
    if (entries0 < 0 || ifd0 + 2 + qsizetype(entries0) * 12 + 4 > tiffSize)
        return {};
    const qsizetype ifd1 = read32(tiff + ifd0 + 2 + qsizetype(entries0) * 12, bigEndian);
    const int entries1 = ifd1 == 0 ? -1 : entriesAt(ifd1);
    if (entries1 < 0)
        return {};
    qsizetype offset = -1, length = -1;
    for (int i = 0; i < entries1; ++i) {
        const qsizetype at = ifd1 + 2 + qsizetype(i) * 12;
        if (at + 12 > tiffSize)
            return {};
        const uchar *entry = tiff + at;
        const quint16 tag = read16(entry, bigEndian);
        const quint16 type = read16(entry + 2, bigEndian);
        // Reading a big-endian SHORT as four bytes would put it in the upper half: 0x1234 would
        // become 0x12340000.
        const qsizetype value = type == 3 /* SHORT */ ? read16(entry + 8, bigEndian) : read32(entry + 8, bigEndian);
        if (tag == 0x0201) // JPEGInterchangeFormat
            offset = value;
        else if (tag == 0x0202) // JPEGInterchangeFormatLength
            length = value;
    }
    // A tag that was not found leaves -1 and fails here. Offset 0 would be the TIFF header itself.
    if (offset <= 0 || length <= 0 || offset > tiffSize || length > tiffSize - offset)
        return {};
    // Copies the bytes, so the result doesn't depend on the payload staying alive.
    return QByteArray(reinterpret_cast<const char *>(tiff + offset), length);
}

} // namespace

JpegHeader readJpegHeader(const QByteArray &bytes)
{
    JpegHeader header;
    std::map<int, QByteArray> iccChunks;
    int iccCount = 0;
    bool orientationSeen = false;
    forEachHeaderSegment(bytes, [&](uchar marker, const uchar *payload, qsizetype payloadSize) {
        if (marker == 0xE1 && !orientationSeen) {
            const int orientation = exifOrientation(payload, payloadSize);
            if (orientation != 0) {
                // Set even for an invalid value such as 9: orientation then stays 1 and later
                // blocks aren't consulted. A block without the tag leaves the search open.
                orientationSeen = true;
                if (orientation >= 1 && orientation <= 8)
                    header.orientation = orientation;
            }
        } else if (marker == 0xE2 && payloadSize > 14 && memcmp(payload, "ICC_PROFILE\0", 12) == 0) {
            // After the 12-byte identifier come the chunk's number and the total count, then the
            // profile data from byte 14. The map sorts chunks that arrive out of order; a repeated
            // number replaces the earlier chunk.
            iccCount = payload[13];
            iccChunks[payload[12]] = QByteArray(reinterpret_cast<const char *>(payload + 14), payloadSize - 14);
        }
        return true;
    });
    // The chunks are numbered 1..count; a profile with a chunk missing is no profile.
    if (iccCount > 0 && int(iccChunks.size()) == iccCount && iccChunks.begin()->first == 1 && iccChunks.rbegin()->first == iccCount)
        for (const auto &[index, chunk] : iccChunks)
            header.iccProfile += chunk;
    return header;
}

QByteArray exifThumbnailJpeg(const QByteArray &bytes)
{
    QByteArray thumbnail;
    forEachHeaderSegment(bytes, [&](uchar marker, const uchar *payload, qsizetype payloadSize) {
        if (marker == 0xE1 && payloadSize >= 6 && memcmp(payload, "Exif\0\0", 6) == 0) {
            thumbnail = exifThumbnailOfPayload(payload, payloadSize);
            return false; // only the first EXIF block counts, as for the orientation
        }
        return true;
    });
    return thumbnail;
}

QImage orientedUpright(const QImage &stored, int orientation)
{
    switch (orientation) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.mirrored(true, true);
    case 4:
        return stored.mirrored(false, true);
    case 5: // transpose
        // Turning clockwise takes (x, y) to (height - 1 - y, x), and mirroring left to right then
        // gives (y, x). The order of the two steps matters: swapped, they would give the
        // transverse of case 7.
        return stored.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return stored.transformed(QTransform().rotate(90));
    case 7: // transverse
        return stored.transformed(QTransform().rotate(270)).mirrored(true, false);
    case 8:
        return stored.transformed(QTransform().rotate(270));
    // Covers 1 and any number outside the range, so unchecked values are harmless here.
    default:
        return stored;
    }
}

} // namespace lumetra
