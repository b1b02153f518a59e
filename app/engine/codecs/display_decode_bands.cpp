#include "codecs/display_decode_bands.h"

#include <cstring>
#include <vector>

namespace lumetra {

namespace {

bool isRestart(uchar marker) { return marker >= 0xD0 && marker <= 0xD7; }

struct Layout {
    qsizetype frameHeightAt = 0; // offset of the frame's 16-bit height
    int width = 0;
    int height = 0;
    int components = 0;
    bool subsampled = false;
    int restartInterval = 0; // in blocks (each block one MCU without subsampling)
    int scanComponents = 0;
    qsizetype scanData = 0; // first byte of entropy-coded data
};

// The header segments up to the first scan; false for what this cut does not handle.
bool readLayout(const uchar *d, qsizetype n, Layout &l)
{
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return false;
    qsizetype pos = 2;
    for (;;) {
        if (pos + 4 > n || d[pos] != 0xFF)
            return false;
        while (pos + 4 <= n && d[pos + 1] == 0xFF) // fill bytes
            ++pos;
        const uchar marker = d[pos + 1];
        if (marker == 0xD9 || marker == 0x01 || isRestart(marker))
            return false;
        const qsizetype length = qsizetype(d[pos + 2]) << 8 | d[pos + 3];
        const qsizetype body = pos + 4;
        if (length < 2 || pos + 2 + length > n)
            return false;
        if (marker == 0xC0 || marker == 0xC1) { // baseline or extended sequential, Huffman-coded
            if (length < 8)
                return false;
            l.frameHeightAt = body + 1;
            l.height = d[body + 1] << 8 | d[body + 2];
            l.width = d[body + 3] << 8 | d[body + 4];
            l.components = d[body + 5];
            if (length < 8 + 3 * l.components)
                return false;
            for (int c = 0; c < l.components; ++c)
                l.subsampled = l.subsampled || d[body + 7 + 3 * c] != 0x11;
        } else if ((marker >= 0xC2 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)) {
            return false; // progressive, lossless or arithmetic-coded
        } else if (marker == 0xDD && length == 4) {
            l.restartInterval = d[body] << 8 | d[body + 1];
        } else if (marker == 0xDA) {
            l.scanComponents = d[body];
            l.scanData = pos + 2 + length;
            return l.frameHeightAt > 0;
        }
        pos += 2 + length;
    }
}

// The header with the frame's height replaced.
QByteArray headerWithHeight(const uchar *d, const Layout &l, int height)
{
    QByteArray header(reinterpret_cast<const char *>(d), l.scanData);
    header[l.frameHeightAt] = char(height >> 8);
    header[l.frameHeightAt + 1] = char(height & 0xFF);
    return header;
}

} // namespace

std::optional<JpegHalves> splitAtRestartMarker(const QByteArray &jpeg)
{
    const auto *d = reinterpret_cast<const uchar *>(jpeg.constData());
    const qsizetype n = jpeg.size();
    Layout l;
    if (!readLayout(d, n, l) || l.subsampled || l.width <= 0 || l.height <= 0 || l.restartInterval <= 0 ||
        l.scanComponents != l.components)
        return std::nullopt;
    const int blocksPerRow = (l.width + 7) / 8;
    if (l.restartInterval % blocksPerRow != 0)
        return std::nullopt;
    const int rowsPerInterval = l.restartInterval / blocksPerRow;
    const int blockRows = (l.height + 7) / 8;
    const int intervals = (blockRows + rowsPerInterval - 1) / rowsPerInterval;
    if (intervals < 2)
        return std::nullopt;

    // The restart markers, up to the marker that ends the scan.
    std::vector<qsizetype> restarts;
    qsizetype end = -1;
    for (qsizetype pos = l.scanData; pos + 1 < n;) {
        const void *hit = std::memchr(d + pos, 0xFF, size_t(n - pos - 1));
        if (!hit)
            break;
        const qsizetype ff = static_cast<const uchar *>(hit) - d;
        const uchar next = d[ff + 1];
        if (next == 0x00 || next == 0xFF) {
            pos = ff + 1;
        } else if (isRestart(next)) {
            if (next != 0xD0 + (restarts.size() & 7))
                return std::nullopt; // out of sequence: let the codec's own recovery handle it
            restarts.push_back(ff);
            pos = ff + 2;
        } else {
            end = ff;
            break;
        }
    }
    if (end < 0 || qsizetype(restarts.size()) != intervals - 1)
        return std::nullopt;

    const int cut = intervals / 2; // the first interval of the bottom half
    JpegHalves halves;
    halves.topRows = cut * rowsPerInterval * 8;
    const qsizetype marker = restarts[size_t(cut - 1)];

    halves.top = headerWithHeight(d, l, halves.topRows);
    halves.top.append(reinterpret_cast<const char *>(d + l.scanData), marker - l.scanData);
    halves.top.append("\xFF\xD9", 2);

    // The bottom's markers count again from the first, as a decoder starting a scan expects.
    halves.bottom = headerWithHeight(d, l, l.height - halves.topRows);
    const qsizetype headerSize = halves.bottom.size();
    halves.bottom.append(reinterpret_cast<const char *>(d + marker + 2), end - (marker + 2));
    for (size_t j = size_t(cut); j < restarts.size(); ++j)
        halves.bottom[headerSize + (restarts[j] - (marker + 2)) + 1] = char(0xD0 + ((j - size_t(cut)) & 7));
    halves.bottom.append("\xFF\xD9", 2);
    return halves;
}

} // namespace lumetra
