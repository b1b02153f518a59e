/*
 * Checks the decoder that prepares pictures for showing against independent references: a scaled
 * source for the reduced sizes, the general decoder for orientation and colour profile, and an
 * unmarked encoding for the path that decodes in two halves. The JPEG inputs are built in memory,
 * some by splicing hand-made metadata segments into a plain one. Comparisons with another decoder
 * or scaler allow a small mean difference, whereas the restart-marker test demands identical
 * pixels. Damaged, missing and non-regular inputs must end in DecodeError.
 */
#include "codecs/display_decode.h"
#include "codecs/display_decode_bands.h"
#include "codecs/image_encoder_strips.h"
#include "codecs/image_decoder.h"
#include "codecs/jpeg_header.h"
#include "engine/codecs/jpeg_fixtures.h"
#include "support/non_regular_files.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumetra;
using namespace lumetra::test;

namespace {

// Builds a JPEG marker segment. The big-endian length counts its own two bytes but not the marker,
// so a 6-byte payload is stored as 8; a payload may hold at most 65533 bytes for this to fit.
QByteArray segment(uchar marker, const QByteArray &payload)
{
    QByteArray s;
    s.append(char(0xFF)).append(char(marker));
    const int length = int(payload.size()) + 2;
    s.append(char(length >> 8)).append(char(length & 0xFF));
    return s + payload;
}

// The JPEG with segments inserted right after its start-of-image marker.
QByteArray withSegments(const QByteArray &jpegBytes, const QByteArray &segments)
{
    return jpegBytes.left(2) + segments + jpegBytes.mid(2);
}

// Builds a minimal Exif segment with a single orientation entry, in either byte order. The
// explicit array sizes keep the zero bytes, at which a plain C string would end.
QByteArray exifOrientation(int orientation, bool bigEndian)
{
    QByteArray tiff = bigEndian ? QByteArray("MM\x00\x2A\x00\x00\x00\x08", 8) : QByteArray("II\x2A\x00\x08\x00\x00\x00", 8);
    const auto u16 = [&](int v) {
        return bigEndian ? QByteArray().append(char(v >> 8)).append(char(v)) : QByteArray().append(char(v)).append(char(v >> 8));
    };
    tiff += u16(1);                                           // one entry
    // Tag 0x0112 is the orientation and type 3 a 16-bit number, with a count of one.
    tiff += u16(0x0112) + u16(3) + (bigEndian ? QByteArray("\0\0\0\1", 4) : QByteArray("\1\0\0\0", 4));
    // A 16-bit value sits in the first half of the four-byte value field in both byte orders; the
    // second half is padding.
    tiff += u16(orientation) + u16(0);
    tiff += QByteArray(4, '\0');                              // no next IFD
    return segment(0xE1, QByteArray("Exif\0\0", 6) + tiff);
}

} // namespace

TEST(DisplayDecode, AJpegComesReducedToTheBoundWithTheWholeSizeKnown)
{
    const QImage source = quadrants(QSize(1600, 1200));
    const QByteArray bytes = jpeg(source);
    struct Case {
        QSize bound;
        QSize shown;
    };
    const Case cases[] = {
        {{400, 400}, {400, 300}},   // an eighth is too small: a larger scale, then reduced
        {{200, 150}, {200, 150}},   // exactly an eighth
        {{1000, 1000}, {1000, 750}},
        {{4000, 4000}, {1600, 1200}}, // never enlarged
        {{}, {1600, 1200}},           // no bound: the whole picture
    };
    for (const Case &c : cases) {
        const DisplayPicture picture = displayPictureFromBytes(bytes, c.bound);
        EXPECT_EQ(picture.fullSize, QSize(1600, 1200));
        EXPECT_EQ(picture.image.size(), c.shown) << c.bound.width();
        EXPECT_EQ(picture.isWhole(), c.shown == QSize(1600, 1200));
        // The tolerance leaves room for JPEG loss and for differences between scaling methods.
        EXPECT_LT(meanDifference(picture.image, source.scaled(c.shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)), 4.0);
    }
}

TEST(DisplayDecode, EveryExifOrientationShowsAsTheGeneralDecoderShowsIt)
{
    // Not square, so the orientations 5 to 8, which swap width and height, also show up in the
    // size checks.
    const QByteArray plain = jpeg(quadrants(QSize(64, 48)));
    for (bool bigEndian : {false, true})
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(orientation);
            const QByteArray bytes = withSegments(plain, exifOrientation(orientation, bigEndian));
            EXPECT_EQ(readJpegHeader(bytes).orientation, orientation);
            const QImage expected = decodeBytes(bytes).qimage();
            const DisplayPicture picture = displayPictureFromBytes(bytes, QSize());
            EXPECT_EQ(picture.fullSize, expected.size());
            ASSERT_EQ(picture.image.size(), expected.size());
            EXPECT_LT(meanDifference(picture.image, expected), 2.0);
        }
}

TEST(DisplayDecode, AnEmbeddedColourProfileIsConvertedToSrgb)
{
    const QByteArray plain = jpeg(quadrants(QSize(64, 48)));
    const QByteArray icc = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    ASSERT_FALSE(icc.isEmpty());
    // Split over two chunks, as large profiles are.
    const int half = int(icc.size() / 2);
    const QByteArray tag("ICC_PROFILE\0", 12);
    // After the tag come the chunk number, counted from 1, and the number of chunks. Cutting with
    // left and mid at the same place keeps all the bytes even when the size is odd.
    const QByteArray segments = segment(0xE2, tag + QByteArray("\x01\x02", 2) + icc.left(half)) +
                                segment(0xE2, tag + QByteArray("\x02\x02", 2) + icc.mid(half));
    const QByteArray bytes = withSegments(plain, segments);
    EXPECT_EQ(readJpegHeader(bytes).iccProfile, icc);
    const QImage expected = decodeBytes(bytes).qimage();
    const DisplayPicture picture = displayPictureFromBytes(bytes, QSize());
    // Without this check a decoder that ignored the profile could still pass the next one, if the
    // profile hardly changed the colours.
    EXPECT_GT(meanDifference(decodeBytes(plain).qimage(), expected), 3.0); // the profile matters
    EXPECT_LT(meanDifference(picture.image, expected), 2.0);

    // A chunk missing: no profile rather than half of one.
    EXPECT_TRUE(readJpegHeader(withSegments(plain, segment(0xE2, tag + QByteArray("\x02\x02", 2) + icc.mid(half)))).iccProfile.isEmpty());
}

TEST(DisplayDecode, OtherFormatsAndDamagedFiles)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(quadrants(QSize(300, 200)).save(&buffer, "PNG"));
    const DisplayPicture picture = displayPictureFromBytes(png, QSize(150, 150));
    EXPECT_EQ(picture.fullSize, QSize(300, 200));
    EXPECT_EQ(picture.image.size(), QSize(150, 100));

    const QByteArray whole = jpeg(quadrants(QSize(320, 240)));
    EXPECT_THROW(displayPictureFromBytes(whole.left(whole.size() / 2), QSize(100, 100)), DecodeError);
    EXPECT_THROW(displayPictureFromBytes(QByteArray(), QSize(100, 100)), DecodeError);
    // The length of 12 takes in the literal's closing zero: three bytes that look like a JPEG's
    // start, then rubbish.
    EXPECT_THROW(displayPictureFromBytes(QByteArray("\xFF\xD8\xFF garbage", 12), QSize(100, 100)), DecodeError);
    EXPECT_THROW(decodeForDisplay(QStringLiteral("/nonexistent/photo.jpg"), QSize(100, 100)), DecodeError);
}

#ifdef Q_OS_UNIX
// A FIFO named like a photo in the folder is refused at once, not waited on by a worker.
TEST(DisplayDecode, AFifoNamedLikeAPictureIsRefusedWithoutBlocking)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(test::makeFifo(fifo));
    // The decode is handed over as a function because a plain blocking open of a FIFO with no
    // writer would hang the test.
    test::expectNoBlockOnFifo(fifo, [&] { EXPECT_THROW(decodeForDisplay(fifo, QSize(100, 100)), DecodeError); });
}
#endif

// Our own big exports carry restart markers on whole rows of blocks: such a file decodes in two
// halves, to exactly the pixels of the same picture encoded without markers, at every scale.
TEST(DisplayDecode, AJpegWithRestartMarkersDecodesInHalvesToTheSamePixels)
{
    QImage noisy(1200, 1000, QImage::Format_RGB32); // noise, so the file is big enough to be cut
    QRandomGenerator random(7);
    for (int y = 0; y < noisy.height(); ++y) {
        // In the pixel below, the shift binds tighter than |, so a left-to-right red ramp is
        // merged with noise of 0 to 63 per channel; the fixed seed repeats the same picture on
        // later runs.
        auto *row = reinterpret_cast<QRgb *>(noisy.scanLine(y));
        for (int x = 0; x < noisy.width(); ++x)
            row[x] = 0xFF000000u | (random.generate() & 0x3F3F3F) | (x * 255 / noisy.width()) << 16;
    }
    const Image picture(noisy.convertToFormat(Image::kFormat));
    const std::optional<EncodedImage> marked = encodeJpegInStrips(picture, 90);
    if (!marked)
        GTEST_SKIP() << "one core: no file with restart markers to read";
    const QByteArray withMarkers = marked->toByteArray();
    ASSERT_GT(withMarkers.size(), 1 << 20) << "small files are decoded whole";
    const QByteArray plain =
        compressJpegRows(picture.constBits(), picture.bytesPerLine(), picture.width(), picture.height(), 90).toByteArray();

    const std::optional<JpegHalves> halves = splitAtRestartMarker(withMarkers);
    ASSERT_TRUE(halves.has_value());
    EXPECT_GT(halves->topRows, 0);
    EXPECT_LT(halves->topRows, noisy.height());
    // The cut must fall between rows of blocks, which are 8 pixels high.
    EXPECT_EQ(halves->topRows % 8, 0);
    EXPECT_FALSE(splitAtRestartMarker(plain).has_value());
    EXPECT_FALSE(splitAtRestartMarker(jpeg(quadrants(QSize(640, 480)))).has_value()); // no markers, 4:2:0

    // No bound, then exactly a half, a quarter and an eighth, and last a less simple fraction:
    // 1200 × 1000 fits into 1000 × 1000 at five sixths.
    for (const QSize bound : {QSize(), QSize(600, 500), QSize(300, 250), QSize(150, 125), QSize(1000, 1000)}) {
        const DisplayPicture ours = displayPictureFromBytes(withMarkers, bound);
        const DisplayPicture reference = displayPictureFromBytes(plain, bound);
        EXPECT_EQ(ours.fullSize, QSize(1200, 1000));
        EXPECT_EQ(ours.image.size(), reference.image.size()) << bound.width();
        // Exact equality, no tolerance: a seam where the halves meet would show here.
        EXPECT_TRUE(ours.image == reference.image) << "bound " << bound.width() << " x " << bound.height();
    }
    // A cut file refuses to decode as cleanly as a whole one would.
    EXPECT_THROW(displayPictureFromBytes(withMarkers.left(withMarkers.size() * 3 / 4), QSize(300, 250)), DecodeError);
}
