#include "codecs/png_bands.h"

#include "codecs/image_encoder.h"
#include "render/parallel.h"

#include <QImage>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>
#include <zlib.h>

namespace lumetra {

namespace {

// Level 6 with half its match chain: within a few per cent of level 6's size, on any picture, in
// about 60 % of its time (level 5 is faster but several per cent larger on smooth pictures).
constexpr int kLevel = 6;
constexpr int kGoodLength = 8, kMaxLazy = 16, kNiceLength = 64, kMaxChain = 64;
constexpr int kBytesPerPixel = 4;
constexpr int kRowsPerConversion = 16;

// One band's part of the stream, with the Adler-32 of its uncompressed bytes.
struct Band {
    QByteArray deflated;
    uLong adler = 1;
    qsizetype rawSize = 0;
    bool failed = false;
};

// Rows [first, last) as straight RGBA, converted by the image library as the whole picture was.
QImage straightRows(const Image &image, int first, int last)
{
    const QImage &pixels = image.qimage();
    const QImage rows(pixels.constScanLine(first), pixels.width(), last - first, pixels.bytesPerLine(), pixels.format());
    QImage straight = rows.convertToFormat(QImage::Format_RGBA8888);
    if (straight.isNull())
        throw std::bad_alloc();
    return straight;
}

// The row above (b), to the left (a) or above-left (c), whichever is nearest a + b - c; branch
// free so that the loop vectorises.
inline uchar paeth(int a, int b, int c)
{
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    const int ab = pa <= pb ? a : b, abPick = pa <= pb ? pa : pb;
    return uchar(abPick <= pc ? ab : c);
}

// How far the filtered bytes are from zero, taken as signed: the usual measure for choosing.
unsigned long cost(const uchar *bytes, qsizetype length)
{
    unsigned long sum = 0;
    for (qsizetype i = 0; i < length; ++i)
        sum += bytes[i] < 128 ? bytes[i] : 256 - bytes[i];
    return sum;
}

// The row with the filter that leaves the smallest cost, its filter byte first. prior is the row
// above (zeros for the first). Each filter in its own loop, which the compiler vectorises.
void filterRow(const uchar *row, const uchar *prior, qsizetype length, uchar *out, std::vector<uchar> &scratch)
{
    constexpr int n = kBytesPerPixel;
    scratch.resize(size_t(length) * 4);
    uchar *sub = scratch.data(), *up = sub + length, *average = up + length, *nearest = average + length;
    for (qsizetype i = 0; i < n && i < length; ++i) {
        sub[i] = row[i];
        up[i] = uchar(row[i] - prior[i]);
        average[i] = uchar(row[i] - (prior[i] >> 1));
        nearest[i] = uchar(row[i] - prior[i]); // paeth with nothing to the left picks the row above
    }
    for (qsizetype i = n; i < length; ++i) {
        sub[i] = uchar(row[i] - row[i - n]);
        up[i] = uchar(row[i] - prior[i]);
        average[i] = uchar(row[i] - ((row[i - n] + prior[i]) >> 1));
        nearest[i] = uchar(row[i] - paeth(row[i - n], prior[i], prior[i - n]));
    }
    const uchar *candidates[5] = {row, sub, up, average, nearest};
    int best = 0;
    unsigned long bestCost = cost(row, length);
    for (int f = 1; f < 5; ++f)
        if (const unsigned long c = cost(candidates[f], length); c < bestCost) {
            best = f;
            bestCost = c;
        }
    out[0] = uchar(best);
    std::memcpy(out + 1, candidates[best], size_t(length));
}

// Rows [first, last) filtered and deflated; the last band finishes the stream, the others end on
// a byte boundary (a sync flush) so that the next one can follow them.
void deflateBand(const Image &image, int first, int last, bool final, Band &band)
{
    const int width = image.width();
    const qsizetype length = qsizetype(width) * kBytesPerPixel;
    // The row above the band's first (zeros above the picture's): its filters look at it.
    std::vector<uchar> prior(size_t(length), 0), filtered(size_t(length) + 1), scratch;
    if (first > 0)
        std::memcpy(prior.data(), straightRows(image, first - 1, first).constScanLine(0), size_t(length));

    z_stream z{};
    if (deflateInit2(&z, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        band.failed = true;
        return;
    }
    deflateTune(&z, kGoodLength, kMaxLazy, kNiceLength, kMaxChain);
    const qsizetype raw = qsizetype(last - first) * (length + 1);
    band.deflated.resize(qsizetype(deflateBound(&z, uLong(raw))) + 16);
    z.next_out = reinterpret_cast<Bytef *>(band.deflated.data());
    z.avail_out = uInt(band.deflated.size());
    // Converted a few rows at a time: no band-sized copy of the picture.
    for (int chunk = first; chunk < last && !band.failed; chunk += kRowsPerConversion) {
        const int chunkEnd = std::min(last, chunk + kRowsPerConversion);
        const QImage straight = straightRows(image, chunk, chunkEnd);
        for (int y = chunk; y < chunkEnd && !band.failed; ++y) {
            const uchar *row = straight.constScanLine(y - chunk);
            filterRow(row, prior.data(), length, filtered.data(), scratch);
            std::memcpy(prior.data(), row, size_t(length));
            band.adler = adler32(band.adler, filtered.data(), uInt(filtered.size()));
            z.next_in = filtered.data();
            z.avail_in = uInt(filtered.size());
            const int flush = y + 1 < last ? Z_NO_FLUSH : final ? Z_FINISH : Z_SYNC_FLUSH;
            const int result = deflate(&z, flush);
            band.failed = z.avail_in != 0 || (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR);
        }
    }
    band.rawSize = raw;
    band.deflated.resize(qsizetype(z.total_out));
    deflateEnd(&z);
}

void appendChunk(QByteArray &png, const char type[4], const char *data, qsizetype size)
{
    uchar header[8];
    qToBigEndian(quint32(size), header);
    std::memcpy(header + 4, type, 4);
    png.append(reinterpret_cast<const char *>(header), 8);
    png.append(data, size);
    uLong crc = crc32(0, header + 4, 4);
    if (size > 0) // a null buffer would restart the CRC
        crc = crc32_z(crc, reinterpret_cast<const Bytef *>(data), size_t(size));
    uchar trailer[4];
    qToBigEndian(quint32(crc), trailer);
    png.append(reinterpret_cast<const char *>(trailer), 4);
}

} // namespace

QByteArray encodePngInBands(const Image &image, WorkProgress *progress)
{
    if (image.isNull())
        throw WriteError("there is no picture to write");
    const int width = image.width(), height = image.height();
    if (qint64(width) * kBytesPerPixel + 1 > (qint64(1) << 30))
        throw WriteError("the picture is too wide to encode as PNG");
    // A few bands per core for balance, but not so thin that the joins cost size.
    const int cores = std::max(1, QThread::idealThreadCount());
    const int rowsPerBand = std::max(64, (height + 2 * cores - 1) / (2 * cores));
    const int bandCount = (height + rowsPerBand - 1) / rowsPerBand;
    std::vector<Band> bands(static_cast<size_t>(bandCount));
    parallelFor(bandCount, 1, [&](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            const int first = i * rowsPerBand, last = std::min(height, (i + 1) * rowsPerBand);
            try {
                deflateBand(image, first, last, i + 1 == bandCount, bands[size_t(i)]);
                if (progress)
                    progress->advance(last - first);
            } catch (const std::bad_alloc &) {
                bands[size_t(i)].failed = true;
            }
        }
    });
    if (std::any_of(bands.begin(), bands.end(), [](const Band &b) { return b.failed; }))
        throw WriteError("could not encode PNG: out of memory");

    uLong adler = 1;
    qsizetype total = 0;
    for (const Band &band : bands) {
        adler = adler32_combine(adler, band.adler, z_off_t(band.rawSize));
        total += band.deflated.size();
    }
    QByteArray png;
    png.reserve(total + total / 64 + 1024);
    png.append("\x89PNG\r\n\x1a\n", 8);
    uchar ihdr[13];
    qToBigEndian(quint32(width), ihdr);
    qToBigEndian(quint32(height), ihdr + 4);
    ihdr[8] = 8;  // bits per channel
    ihdr[9] = 6;  // RGBA
    ihdr[10] = 0; // deflate
    ihdr[11] = 0; // adaptive filters
    ihdr[12] = 0; // not interlaced
    appendChunk(png, "IHDR", reinterpret_cast<const char *>(ihdr), sizeof ihdr);
    const QImage &pixels = image.qimage();
    if (pixels.dotsPerMeterX() > 0 && pixels.dotsPerMeterY() > 0) {
        uchar phys[9];
        qToBigEndian(quint32(pixels.dotsPerMeterX()), phys);
        qToBigEndian(quint32(pixels.dotsPerMeterY()), phys + 4);
        phys[8] = 1; // per metre
        appendChunk(png, "pHYs", reinterpret_cast<const char *>(phys), sizeof phys);
    }
    // Each band its own IDAT: the zlib header goes before the first, the Adler-32 after the last.
    for (int i = 0; i < bandCount; ++i) {
        QByteArray &data = bands[size_t(i)].deflated;
        if (i == 0)
            data.prepend("\x78\x9c", 2); // deflate, 32 KB window, default level
        if (i + 1 == bandCount) {
            uchar trailer[4];
            qToBigEndian(quint32(adler), trailer);
            data.append(reinterpret_cast<const char *>(trailer), 4);
        }
        appendChunk(png, "IDAT", data.constData(), data.size());
        data = QByteArray();
    }
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}

} // namespace lumetra
