#include "codecs/file_integrity.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace lumetra {

namespace {

class Bytes {
public:
    explicit Bytes(const QByteArray &bytes)
        : m_data(reinterpret_cast<const std::uint8_t *>(bytes.constData())), m_size(bytes.size())
    {
    }
    qsizetype size() const { return m_size; }
    bool has(qsizetype pos, qsizetype count = 1) const { return pos >= 0 && count >= 0 && pos + count <= m_size; }
    std::uint8_t at(qsizetype pos) const { return m_data[pos]; }
    std::uint32_t le16(qsizetype pos) const { return m_data[pos] | (m_data[pos + 1] << 8); }
    std::uint32_t le32(qsizetype pos) const { return le16(pos) | (le16(pos + 2) << 16); }
    std::uint32_t be16(qsizetype pos) const { return (m_data[pos] << 8) | m_data[pos + 1]; }
    // Position of the next 0xFF at or after pos, or -1.
    qsizetype nextFF(qsizetype pos) const
    {
        if (pos >= m_size)
            return -1;
        const void *hit = std::memchr(m_data + pos, 0xFF, size_t(m_size - pos));
        return hit ? static_cast<const std::uint8_t *>(hit) - m_data : -1;
    }

private:
    const std::uint8_t *m_data;
    qsizetype m_size;
};

bool isRestart(std::uint8_t marker) { return marker >= 0xD0 && marker <= 0xD7; }

} // namespace

bool jpegIsComplete(const QByteArray &raw)
{
    const Bytes b(raw);
    if (!b.has(0, 2) || b.at(0) != 0xFF || b.at(1) != 0xD8)
        return false;
    qsizetype pos = 2;
    for (;;) {
        // The decoder tolerates stray bytes before a marker, so skip them here too.
        pos = b.nextFF(pos);
        if (pos < 0)
            return false;
        while (b.has(pos) && b.at(pos) == 0xFF)
            ++pos;
        if (!b.has(pos))
            return false;
        const std::uint8_t marker = b.at(pos++);
        if (marker == 0xD9)
            return true;
        if (marker == 0x00 || marker == 0x01 || isRestart(marker))
            continue;
        if (!b.has(pos, 2))
            return false;
        const qsizetype length = b.be16(pos);
        if (length < 2 || !b.has(pos, length))
            return false;
        pos += length;
        if (marker != 0xDA)
            continue;
        // Entropy-coded data: 0xFF is followed by a stuffed 0x00 or a restart marker until the next
        // real marker.
        for (;;) {
            const qsizetype ff = b.nextFF(pos);
            if (ff < 0 || !b.has(ff + 1))
                return false;
            const std::uint8_t next = b.at(ff + 1);
            if (next == 0x00 || isRestart(next) || next == 0xFF) {
                pos = ff + 1;
                continue;
            }
            pos = ff;
            break;
        }
    }
}

bool bmpIsComplete(const QByteArray &raw)
{
    const Bytes b(raw);
    if (!b.has(0, 18) || b.at(0) != 'B' || b.at(1) != 'M')
        return false;
    const qint64 dataOffset = b.le32(10);
    const std::uint32_t headerSize = b.le32(14);
    qint64 width = 0, height = 0, bitCount = 0, compression = 0;
    if (headerSize == 12) {
        if (!b.has(14, 12))
            return false;
        width = b.le16(18);
        height = b.le16(20);
        bitCount = b.le16(24);
    } else {
        if (headerSize < 40 || !b.has(14, 40))
            return false;
        width = qint32(b.le32(18));
        height = qint32(b.le32(22));
        bitCount = b.le16(28);
        compression = b.le32(30);
    }
    // Every field comes from the file: each is bounded before it enters any product. Widths and
    // heights fit in 32 bits and bit counts in 6, so no product below exceeds 63 bits.
    if (width <= 0 || height == 0 || bitCount <= 0 || bitCount > 32)
        return false;
    const qint64 rows = height < 0 ? -height : height;
    const qint64 dataBytes = b.size() - dataOffset;
    if (dataBytes <= 0)
        return false;
    const bool runLength = compression == 1 || compression == 2;
    if (runLength) {
        // A run of two bytes paints at most 255 pixels: a stream too short to cover the picture
        // would leave the rest blank, however large it claims to be.
        return width * rows / 128 <= dataBytes;
    }
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    if (!uncompressed)
        return true; // formats embedded in a bitmap are judged by their codec
    const qint64 rowBytes = (width * bitCount + 31) / 32 * 4;
    return rowBytes <= dataBytes / rows;
}

bool pngIsComplete(const QByteArray &raw)
{
    const Bytes b(raw);
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (!b.has(0, 8) || std::memcmp(raw.constData(), signature, 8) != 0)
        return false;
    auto be32 = [&](qsizetype pos) -> qint64 { return (qint64(b.be16(pos)) << 16) | b.be16(pos + 2); };
    qint64 rowBytes = -1, height = 0, compressed = 0;
    for (qsizetype pos = 8; b.has(pos, 12);) {
        const qint64 length = be32(pos);
        if (!b.has(pos + 8, length + 4))
            return false;
        const char *type = raw.constData() + pos + 4;
        if (rowBytes < 0) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length < 13)
                return false;
            // Rows of width × channels × depth bits, each after one filter byte. A side fits in 31
            // bits and a pixel in 6, so one row's size fits; the whole picture's is never formed.
            const qint64 width = be32(pos + 8);
            height = be32(pos + 12);
            const int depth = b.at(pos + 16), colourType = b.at(pos + 17);
            const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
            if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF || depth <= 0 || depth > 16)
                return false;
            rowBytes = 1 + (width * channels * depth + 7) / 8;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            compressed += length;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            // Deflate packs at most 1032 bytes into one: less data cannot hold every row.
            return rowBytes <= (compressed + 1) * 1032 / height;
        }
        pos += 12 + length;
    }
    return false;
}

namespace {

// Counts the pixels an LZW stream of GIF sub-blocks yields, tracking only each table entry's
// length; stops at the end code, at the end of the data or at an impossible code.
qint64 gifLzwPixels(const Bytes &b, qsizetype pos, int minCodeSize, qint64 wanted)
{
    if (minCodeSize < 1 || minCodeSize > 11)
        return 0;
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    std::vector<qint64> length(4096, 1);
    int codeSize = minCodeSize + 1;
    int next = clear + 2;
    int previous = -1;
    qint64 pixels = 0;
    std::uint32_t bitBuffer = 0;
    int bitCount = 0;
    qsizetype blockLeft = 0;
    for (;;) {
        while (bitCount < codeSize) {
            if (blockLeft == 0) {
                if (!b.has(pos) || b.at(pos) == 0)
                    return pixels; // no more data
                blockLeft = b.at(pos++);
            }
            if (!b.has(pos))
                return pixels;
            bitBuffer |= std::uint32_t(b.at(pos++)) << bitCount;
            bitCount += 8;
            --blockLeft;
        }
        const int code = int(bitBuffer & ((1u << codeSize) - 1));
        bitBuffer >>= codeSize;
        bitCount -= codeSize;
        if (code == clear) {
            codeSize = minCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end || code > next || (code == next && previous < 0))
            return pixels;
        qint64 produced = code < clear ? 1 : code == next ? length[size_t(previous)] + 1 : length[size_t(code)];
        if (previous >= 0 && next < 4096) {
            length[size_t(next)] = length[size_t(previous)] + 1;
            ++next;
            if (next == (1 << codeSize) && codeSize < 12)
                ++codeSize;
        }
        pixels += produced;
        if (pixels >= wanted)
            return pixels;
        previous = code;
    }
}

} // namespace

bool gifFirstFrameIsComplete(const QByteArray &raw)
{
    const Bytes b(raw);
    if (!b.has(0, 13) || std::memcmp(raw.constData(), "GIF", 3) != 0)
        return false;
    auto colourTable = [](std::uint8_t packed) -> qsizetype {
        return (packed & 0x80) ? 3 * (qsizetype(1) << ((packed & 0x07) + 1)) : 0;
    };
    auto skipSubBlocks = [&](qsizetype pos) -> qsizetype {
        while (b.has(pos)) {
            const std::uint8_t length = b.at(pos);
            if (length == 0)
                return pos + 1;
            pos += 1 + length;
        }
        return -1;
    };
    qsizetype pos = 13 + colourTable(b.at(10));
    while (b.has(pos)) {
        const std::uint8_t introducer = b.at(pos);
        if (introducer == 0x21) { // extension: label, then data sub-blocks
            pos = skipSubBlocks(pos + 2);
            if (pos < 0)
                return false;
        } else if (introducer == 0x2C) { // image descriptor, colour table, code size, data
            if (!b.has(pos, 10))
                return false;
            const qint64 pixels = qint64(b.le16(pos + 5)) * b.le16(pos + 7);
            pos += 10 + colourTable(b.at(pos + 9));
            if (!b.has(pos))
                return false;
            // Every pixel of the frame must come out of its data, which must end properly.
            return skipSubBlocks(pos + 1) >= 0 && gifLzwPixels(b, pos + 1, b.at(pos), pixels) >= pixels;
        } else {
            return false; // the trailer before any image, or garbage
        }
    }
    return false;
}

} // namespace lumetra
