#include "codecs/image_encoder_strips.h"

#include "codecs/image_decoder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <random>

using namespace lumetra;

namespace {

Image noisyPicture(int width, int height)
{
    QImage pixels(width, height, Image::kFormat);
    std::mt19937 rng(unsigned(width * 31 + height));
    for (int y = 0; y < height; ++y) {
        uchar *p = pixels.scanLine(y);
        for (int x = 0; x < width; ++x, p += 4) {
            p[0] = uchar((x * 255) / width);
            p[1] = uchar(rng() % 256);
            p[2] = uchar((y * 255) / height);
            p[3] = 255;
        }
    }
    return Image(pixels);
}

QImage decoded(QByteArrayView bytes)
{
    return QImage::fromData(bytes, "JPEG").convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Bands encoded on several cores and joined decode to exactly the pixels of one encoder's file:
// heights that end inside a block row, widths that force narrow bands (the restart interval has 16
// bits), and the export's own entry point taking that road.
TEST(JpegStrips, JoinedBandsDecodeLikeOneEncoder)
{
    const struct {
        int width, height;
    } sizes[] = {{1200, 900}, {1031, 1019}, {4100, 260}, {16000, 70}};
    for (const auto &size : sizes) {
        const Image picture = noisyPicture(size.width, size.height);
        const std::optional<EncodedImage> joined = encodeJpegInStrips(picture, kJpegQuality);
        if (!joined) {
            GTEST_SKIP() << "one core: the picture is encoded in one piece";
        }
        const QByteArrayView bytes = joined->bytes();
        EXPECT_TRUE(bytes.contains(QByteArrayView("\xFF\xDD", 2))) << "no restart interval";
        const EncodedImage whole =
            compressJpegRows(picture.constBits(), picture.bytesPerLine(), size.width, size.height, kJpegQuality);
        const QImage expected = decoded(whole.bytes()), actual = decoded(bytes);
        ASSERT_EQ(actual.size(), QSize(size.width, size.height)) << size.width << "x" << size.height;
        EXPECT_EQ(actual, expected) << size.width << "x" << size.height;
        EXPECT_EQ(encodeJpegPooled(picture).bytes(), bytes);
        // The program's own reader, with its checks of the coded data, opens it as well.
        const Image reopened = decodeBytes(bytes.toByteArray());
        ASSERT_FALSE(reopened.isNull());
        EXPECT_EQ(reopened.qimage().convertToFormat(QImage::Format_RGB32), expected);
    }
    // Small pictures are not worth the threads.
    EXPECT_FALSE(encodeJpegInStrips(noisyPicture(300, 200), kJpegQuality));
}
