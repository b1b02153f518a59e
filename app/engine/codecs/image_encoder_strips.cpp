#include "codecs/image_encoder_strips.h"

#include "render/parallel.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>

namespace lumetra {

namespace {

// Below this many pixels one encoder is quicker than starting threads and joining.
constexpr long long kStripsFrom = 1 << 20;

// Where the markers of an encoder's file lie.
struct Layout {
    size_t frameHeight = 0; // offset of the frame's height (SOF0)
    size_t scanHeader = 0;  // offset of the scan header (SOS)
    size_t entropy = 0;     // offset of the coded data after it
    size_t end = 0;         // offset of the end marker (EOI)
};

Layout layoutOf(const uchar *p, size_t n)
{
    Layout l;
    size_t i = 2; // after SOI
    while (i + 4 <= n && p[i] == 0xFF) {
        const uchar marker = p[i + 1];
        const size_t length = size_t(p[i + 2]) << 8 | p[i + 3];
        if (marker == 0xC0)
            l.frameHeight = i + 5;
        if (marker == 0xDA) {
            l.scanHeader = i;
            l.entropy = i + 2 + length;
            break;
        }
        i += 2 + length;
    }
    if (l.entropy && n >= l.entropy + 2 && p[n - 2] == 0xFF && p[n - 1] == 0xD9)
        l.end = n - 2;
    if (!l.frameHeight || !l.end)
        throw WriteError("could not encode JPEG: unexpected encoder output");
    return l;
}

} // namespace

std::optional<EncodedImage> encodeJpegInStrips(const Image &image, int quality, WorkProgress *progress)
{
    const int width = image.width(), height = image.height();
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    if (cores < 2 || (long long)width * height < kStripsFrom || height > 0xFFFF)
        return std::nullopt;
    const int blockRows = (height + 7) / 8, blocksPerRow = (width + 7) / 8;
    // The restart interval counts blocks and has 16 bits; a few bands per core balance the load.
    const int bandRows = std::min((blockRows + 2 * cores - 1) / (2 * cores), 0xFFFF / blocksPerRow);
    if (bandRows < 1)
        return std::nullopt;
    const int bands = (blockRows + bandRows - 1) / bandRows;
    if (bands < 2)
        return std::nullopt;

    std::vector<std::optional<EncodedImage>> pieces(static_cast<size_t>(bands));
    std::vector<std::exception_ptr> failures(static_cast<size_t>(bands));
    const uchar *bits = image.constBits();
    const qsizetype stride = image.bytesPerLine();
    parallelFor(bands, 1, [&](int begin, int end) {
        for (int b = begin; b < end; ++b) {
            const int y0 = b * bandRows * 8, y1 = std::min(height, y0 + bandRows * 8);
            try {
                pieces[size_t(b)] = compressJpegRows(bits + stride * y0, stride, width, y1 - y0, quality);
                if (progress)
                    progress->advance(y1 - y0);
            } catch (...) {
                failures[size_t(b)] = std::current_exception();
            }
        }
    });
    for (const auto &failure : failures)
        if (failure)
            std::rethrow_exception(failure);

    // The first band's headers (its frame height made the whole picture's), a restart interval of
    // one band, the scan header, then each band's coded data followed by the next restart marker.
    std::vector<Layout> layouts;
    size_t total = 0;
    for (const auto &piece : pieces) {
        const QByteArrayView bytes = piece->bytes();
        layouts.push_back(layoutOf(reinterpret_cast<const uchar *>(bytes.data()), size_t(bytes.size())));
        total += layouts.back().end - layouts.back().entropy + 2; // coded data, then RSTn or EOI
    }
    const Layout &first = layouts.front();
    total += first.entropy + 6; // headers, scan header and the DRI segment
    PixelMemory memory;
    try {
        memory = PixelMemory(total);
    } catch (const std::bad_alloc &) {
        throw WriteError("out of memory encoding the JPEG");
    }
    auto *out = static_cast<uchar *>(memory.data());
    const auto *head = reinterpret_cast<const uchar *>(pieces.front()->bytes().data());
    size_t at = 0;
    std::memcpy(out, head, first.scanHeader);
    out[first.frameHeight] = uchar(height >> 8);
    out[first.frameHeight + 1] = uchar(height & 0xFF);
    at = first.scanHeader;
    const int interval = bandRows * blocksPerRow;
    const uchar restart[6] = {0xFF, 0xDD, 0x00, 0x04, uchar(interval >> 8), uchar(interval & 0xFF)};
    std::memcpy(out + at, restart, sizeof restart);
    at += sizeof restart;
    std::memcpy(out + at, head + first.scanHeader, first.entropy - first.scanHeader);
    at += first.entropy - first.scanHeader;
    for (int b = 0; b < bands; ++b) {
        const Layout &l = layouts[size_t(b)];
        const auto *bytes = reinterpret_cast<const uchar *>(pieces[size_t(b)]->bytes().data());
        std::memcpy(out + at, bytes + l.entropy, l.end - l.entropy);
        at += l.end - l.entropy;
        out[at++] = 0xFF;
        out[at++] = b + 1 < bands ? uchar(0xD0 + b % 8) : 0xD9;
    }
    return EncodedImage(std::move(memory), qsizetype(at));
}

} // namespace lumetra
