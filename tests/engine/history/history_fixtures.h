#pragma once
// For the history's tests: pictures of noise (incompressible) and smooth gradients (compressible),
// a picture painted over, and a spill file in memory that can be told to fail.

#include "history/spill_file.h"
#include "models/image.h"

#include <QImage>
#include <QPainter>
#include <cstring>
#include <map>
#include <random>

namespace lumetra::test {

inline Image noiseImage(int w, int h, unsigned seed)
{
    QImage pixels(w, h, Image::kFormat);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        uchar *row = pixels.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const uchar a = uchar(rng());
            for (int c = 0; c < 3; ++c)
                row[x * 4 + c] = uchar(rng() % (a + 1)); // premultiplied: colour never above alpha
            row[x * 4 + 3] = a;
        }
    }
    return Image(pixels);
}

// The picture with a rectangle painted over it: a new image, as pixel operations make.
inline Image withRect(const Image &image, QRect rect, QRgb color)
{
    QImage pixels = image.qimage().copy();
    QPainter painter(&pixels);
    painter.fillRect(rect, QColor::fromRgba(color));
    painter.end();
    return Image(pixels);
}

inline Image gradientImage(int w, int h)
{
    QImage pixels(w, h, Image::kFormat);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.setPixel(x, y, qRgba(x % 256, y % 256, (x + y) % 256, 255));
    return Image(pixels);
}

// Whether two images have the same size and the same pixel bytes.
inline bool sameBytes(const Image &a, const Image &b)
{
    return a.size() == b.size() && a.rgbaBytes() == b.rgbaBytes();
}

struct FakeSpill : SpillFile {
    bool failWrites = false;
    bool failReads = false;
    std::map<qint64, QByteArray> *bytes;
    explicit FakeSpill(std::map<qint64, QByteArray> *store) : bytes(store) {}
    bool write(qint64 offset, const char *data, qint64 size) override
    {
        if (failWrites)
            return false;
        (*bytes)[offset] = QByteArray(data, size);
        return true;
    }
    bool read(qint64 offset, char *out, qint64 size) const override
    {
        auto it = bytes->find(offset);
        if (failReads || it == bytes->end() || it->second.size() < size)
            return false;
        std::memcpy(out, it->second.constData(), size_t(size));
        return true;
    }
};

} // namespace lumetra::test
