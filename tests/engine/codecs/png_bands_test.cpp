// PNGs written in bands on several threads: one valid zlib stream (chunk CRCs, the Adler-32 of the
// whole) that the image library's reader and libpng's both decode to the very pixels of the
// picture, for shapes with one band or many, translucent or not, and about the size of one zlib
// run at the same level.

#include "codecs/png_bands.h"
#include "../history/history_fixtures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

using namespace lumetra;

namespace {

QByteArray straightBytes(const QImage &image)
{
    const QImage straight = image.convertToFormat(QImage::Format_RGBA8888);
    QByteArray bytes;
    for (int y = 0; y < straight.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(straight.constScanLine(y)), straight.width() * 4);
    return bytes;
}

// The chunks' CRCs checked and the IDAT data inflated as one zlib stream (which checks its
// Adler-32); the inflated size (at most limit), or -1 when anything is wrong.
qint64 inflatedSize(const QByteArray &png, qint64 limit)
{
    QByteArray stream;
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const auto *p = reinterpret_cast<const uchar *>(png.constData()) + at;
        const quint32 length = qFromBigEndian<quint32>(p);
        if (at + 12 + qsizetype(length) > png.size())
            return -1;
        if (qFromBigEndian<quint32>(p + 8 + length) != crc32(0, p + 4, length + 4))
            return -1;
        if (std::memcmp(p + 4, "IDAT", 4) == 0)
            stream.append(reinterpret_cast<const char *>(p + 8), length);
        at += 12 + length;
    }
    std::vector<uchar> out(size_t(limit) + 1);
    uLongf size = uLongf(out.size());
    if (uncompress(out.data(), &size, reinterpret_cast<const Bytef *>(stream.constData()), uLong(stream.size())) != Z_OK)
        return -1;
    return qint64(size);
}

QByteArray libpngBytes(const QByteArray &png, int *width, int *height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.constData(), size_t(png.size())))
        return {};
    image.format = PNG_FORMAT_RGBA;
    QByteArray bytes(qsizetype(PNG_IMAGE_SIZE(image)), Qt::Uninitialized);
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        return {};
    *width = int(image.width);
    *height = int(image.height);
    return bytes;
}

QByteArray oneRunPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image.convertToFormat(QImage::Format_RGBA8888));
    return bytes;
}

} // namespace

TEST(PngBands, DecodesToThePictureWithBothReaders)
{
    const struct {
        int width, height;
        bool translucent;
    } shapes[] = {{1, 1, false}, {1, 300, true}, {5, 2, true}, {333, 1, false}, {640, 1000, true}, {257, 129, false}};
    for (const auto &shape : shapes) {
        QImage pixels = test::noiseImage(shape.width, shape.height, unsigned(shape.width * 7 + shape.height)).qimage();
        if (!shape.translucent)
            pixels = pixels.convertToFormat(QImage::Format_RGBX8888).convertToFormat(Image::kFormat);
        const Image image(pixels);
        const QByteArray png = encodePngInBands(image);
        const QByteArray expected = straightBytes(pixels);
        const QString what = QStringLiteral("%1x%2").arg(shape.width).arg(shape.height);

        const qint64 filteredRows = qint64(shape.height) * (shape.width * 4 + 1);
        EXPECT_EQ(inflatedSize(png, filteredRows), filteredRows) << what.toStdString();
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(png, "PNG")) << what.toStdString();
        EXPECT_EQ(decoded.size(), pixels.size());
        EXPECT_EQ(straightBytes(decoded), expected) << what.toStdString();
        int width = 0, height = 0;
        EXPECT_EQ(libpngBytes(png, &width, &height), expected) << what.toStdString();
        EXPECT_EQ(QSize(width, height), pixels.size());
    }
}

TEST(PngBands, AboutTheSizeOfOneZlibRun)
{
    // Smooth with mild noise, as a photo: the joins must not cost much.
    QImage pixels(900, 1200, Image::kFormat);
    std::mt19937 rng(5);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            pixels.setPixel(x, y, qRgba((x / 4 + int(rng() % 5)) % 256, (y / 5) % 256, (x + y) / 9 % 256, 255));
    const qsizetype banded = encodePngInBands(Image(pixels)).size(), oneRun = oneRunPng(pixels).size();
    EXPECT_LE(banded, oneRun * 105 / 100) << banded << " bytes against " << oneRun;
}
