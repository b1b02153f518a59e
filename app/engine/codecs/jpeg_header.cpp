#include "codecs/jpeg_header.h"

#include <QTransform>
#include <map>

namespace lumetra {

namespace {

quint16 read16(const uchar *p, bool bigEndian) { return bigEndian ? quint16(p[0] << 8 | p[1]) : quint16(p[1] << 8 | p[0]); }

quint32 read32(const uchar *p, bool bigEndian)
{
    return bigEndian ? quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]
                     : quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0];
}

} // namespace

int exifOrientationOfTiff(const uchar *tiff, qsizetype tiffSize)
{
    if (tiffSize < 8)
        return 0;
    bool bigEndian;
    if (tiff[0] == 'M' && tiff[1] == 'M')
        bigEndian = true;
    else if (tiff[0] == 'I' && tiff[1] == 'I')
        bigEndian = false;
    else
        return 0;
    if (read16(tiff + 2, bigEndian) != 42)
        return 0;
    const quint32 ifd = read32(tiff + 4, bigEndian);
    if (ifd > quint32(tiffSize - 2))
        return 0;
    const int entries = read16(tiff + ifd, bigEndian);
    for (int i = 0; i < entries; ++i) {
        const qsizetype at = qsizetype(ifd) + 2 + qsizetype(i) * 12;
        if (at + 12 > tiffSize)
            return 0;
        const uchar *entry = tiff + at;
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
    if (size < 6 + 8 || memcmp(payload, kExif, 6) != 0)
        return 0;
    return exifOrientationOfTiff(payload + 6, size - 6);
}

} // namespace

bool looksLikeJpeg(const QByteArray &bytes)
{
    return bytes.size() >= 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF;
}

JpegHeader readJpegHeader(const QByteArray &bytes)
{
    JpegHeader header;
    if (!looksLikeJpeg(bytes))
        return header;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    std::map<int, QByteArray> iccChunks;
    int iccCount = 0;
    bool orientationSeen = false;
    qsizetype pos = 2;
    while (pos + 4 <= size) {
        if (data[pos] != 0xFF)
            break;
        const uchar marker = data[pos + 1];
        if (marker == 0xFF) { // fill byte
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
        if (length < 2 || pos + 2 + length > size)
            break;
        const uchar *payload = data + pos + 4;
        const qsizetype payloadSize = length - 2;
        if (marker == 0xE1 && !orientationSeen) {
            const int orientation = exifOrientation(payload, payloadSize);
            if (orientation != 0) {
                orientationSeen = true;
                if (orientation >= 1 && orientation <= 8)
                    header.orientation = orientation;
            }
        } else if (marker == 0xE2 && payloadSize > 14 && memcmp(payload, "ICC_PROFILE\0", 12) == 0) {
            iccCount = payload[13];
            iccChunks[payload[12]] = QByteArray(reinterpret_cast<const char *>(payload + 14), payloadSize - 14);
        }
        pos += 2 + length;
    }
    // The chunks are numbered 1..count; a profile with a chunk missing is no profile.
    if (iccCount > 0 && int(iccChunks.size()) == iccCount && iccChunks.begin()->first == 1 && iccChunks.rbegin()->first == iccCount)
        for (const auto &[index, chunk] : iccChunks)
            header.iccProfile += chunk;
    return header;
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
        return stored.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return stored.transformed(QTransform().rotate(90));
    case 7: // transverse
        return stored.transformed(QTransform().rotate(270)).mirrored(true, false);
    case 8:
        return stored.transformed(QTransform().rotate(270));
    default:
        return stored;
    }
}

} // namespace lumetra
