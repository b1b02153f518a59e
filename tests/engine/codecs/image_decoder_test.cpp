#include "codecs/display_decode.h"
#include "codecs/file_integrity.h"
#include "codecs/image_decoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumetra;

namespace {

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(LUMETRA_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

const char *const kFormats[] = {"png", "jpg", "webp", "bmp", "gif", "ico"};

} // namespace

TEST(ImageDecoder, SamplesOfEveryFormatDecode)
{
    for (const char *ext : kFormats) {
        SCOPED_TRACE(ext);
        const QByteArray bytes = fixture(QStringLiteral("sample.") + ext);
        ASSERT_FALSE(bytes.isEmpty());
        const Image image = decodeBytes(bytes);
        EXPECT_EQ(image.size(), QSize(48, 32));
    }
}

// Each damaged file must give a DecodeError: never a crash, a hang or a half-grey picture.
TEST(ImageDecoder, DamagedFilesOfEveryFormatAreRefused)
{
    for (const char *ext : kFormats) {
        const QByteArray bytes = fixture(QStringLiteral("sample.") + ext);
        struct Case {
            const char *what;
            QByteArray data;
        };
        QByteArray corrupt = bytes;
        for (int i = 4; i < 40 && i < corrupt.size(); ++i)
            corrupt[i] = char(0xFF ^ (i * 31));
        const Case cases[] = {
            {"empty", QByteArray()},
            {"header only", bytes.left(24)},
            {"cut in the middle", bytes.left(bytes.size() / 2)},
            {"end missing", bytes.left(bytes.size() - 20)},
            {"header overwritten", corrupt},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(ext) + ": " + c.what);
            EXPECT_THROW(decodeBytes(c.data), DecodeError);
        }
    }
}

TEST(ImageDecoder, EmptyAndMissingFilesAreRefused)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.png"));
    QFile file(empty);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_THROW(decodeFile(empty), DecodeError);
    EXPECT_THROW(decodeFile(dir.filePath(QStringLiteral("missing.jpg"))), DecodeError);
}

TEST(ImageDecoder, HugeAnnouncedSizeIsRefusedBeforeDecoding)
{
    try {
        decodeBytes(fixture(QStringLiteral("huge_header.png")));
        FAIL() << "a 100000 × 100000 picture was accepted";
    } catch (const DecodeError &error) {
        EXPECT_NE(std::string(error.what()).find("100000"), std::string::npos) << error.what();
    }
}

// Headers that announce 16000 × 16000 over a few bytes of data: refused, never padded out.
TEST(ImageDecoder, LargeAnnouncedSizeWithoutTheDataIsRefused)
{
    for (const char *ext : {"png", "gif", "bmp"}) {
        SCOPED_TRACE(ext);
        EXPECT_THROW(decodeFile(QStringLiteral(LUMETRA_TEST_DATA "/short_data_16000.") + ext), DecodeError);
    }
}

// Small files that stand for huge or half-missing pictures, and a header whose fields overflow any
// product of them: refused before they are decoded.
TEST(ImageDecoder, HostileFilesAreRefused)
{
    for (const char *name : {"rle8_16000.bmp", "overflow_fields.bmp", "overflow_fields.png", "cut_scan_with_eoi.jpg",
                             "header_16000.jpg", "ispe_100000.heic", "items_1000.heic", "items_4e9.heic", "cut.heic",
                             "cut.avif", "size_100000.jxl", "rgb16_100000.tif", "raw_preview_outside_data_cut.dng"}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = fixture(QStringLiteral("hostile/") + name);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_THROW(decodeBytes(bytes), DecodeError);
        // The viewer's road too, for the formats that share the general decoder (a raw file's
        // preview first).
        if (!QByteArray(name).endsWith(".jpg"))
            EXPECT_THROW(displayPictureFromBytes(bytes, QSize(800, 600)), DecodeError);
    }
    EXPECT_FALSE(bmpIsComplete(fixture(QStringLiteral("hostile/overflow_fields.bmp"))));
    EXPECT_FALSE(pngIsComplete(fixture(QStringLiteral("hostile/overflow_fields.png"))));
    EXPECT_TRUE(pngIsComplete(fixture(QStringLiteral("sample.png"))));
    EXPECT_FALSE(jpegScansAreComplete(fixture(QStringLiteral("hostile/cut_scan_with_eoi.jpg"))));
}

// What the scan check must not refuse: progressive files, and stray bytes before a marker, which
// the decoder only warns about and which leave the picture whole.
TEST(ImageDecoder, WholeJpegsOfEveryKindOpen)
{
    QImage pixels(64, 40, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            pixels.setPixel(x, y, qRgb(x * 4, y * 6, 128));
    auto encode = [&](bool progressive) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(progressive);
        writer.write(pixels);
        return bytes;
    };
    QByteArray stray = encode(false);
    stray.insert(stray.size() - 2, "junk");
    for (const QByteArray &bytes : {encode(false), encode(true), stray}) {
        const Image image = decodeBytes(bytes);
        EXPECT_EQ(image.size(), QSize(64, 40));
        EXPECT_NEAR(image.qimage().pixelColor(60, 36).red(), 240, 12);
    }
}

TEST(ImageDecoder, ExifOrientationIsApplied)
{
    // Stored 8 × 4, red on the left, blue on the right, with orientation "rotate 90° clockwise".
    const Image image = decodeFile(QStringLiteral(LUMETRA_TEST_DATA "/exif_rotated.jpg"));
    ASSERT_EQ(image.size(), QSize(4, 8));
    const QColor top = image.qimage().pixelColor(2, 1);
    const QColor bottom = image.qimage().pixelColor(2, 6);
    EXPECT_GT(top.red(), 200);
    EXPECT_LT(top.blue(), 60);
    EXPECT_GT(bottom.blue(), 200);
    EXPECT_LT(bottom.red(), 60);
}

TEST(ImageDecoder, EmbeddedColourProfileIsConvertedToSrgb)
{
    QImage wide(4, 4, QImage::Format_RGB32);
    wide.fill(qRgb(0, 200, 0));
    wide.setColorSpace(QColorSpace::DisplayP3);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(wide.save(&buffer, "png"));
    const Image image = decodeBytes(bytes);
    EXPECT_TRUE(!image.qimage().colorSpace().isValid() || image.qimage().colorSpace() == QColorSpace::SRgb);
    // Display P3 green is outside sRGB: its red channel goes negative and clips, green rises.
    const QColor c = image.qimage().pixelColor(1, 1);
    EXPECT_GT(c.green(), 200);
    EXPECT_NE(c.rgb(), qRgb(0, 200, 0));
}

TEST(ImageDecoder, LargePicturesOpen)
{
    QImage big(16000, 16000, QImage::Format_Grayscale8);
    big.fill(120);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(big.save(&buffer, "png"));
    big = QImage();
    const Image image = decodeBytes(bytes);
    EXPECT_EQ(image.size(), QSize(16000, 16000));
}
