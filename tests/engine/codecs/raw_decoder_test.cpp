// Camera raw files: a DNG written by hand, whose sensor values say what the developed picture is.

#include "codecs/display_decode.h"
#include "codecs/image_decoder.h"
#include "codecs/raw_decoder.h"
#include "support/tiny_dng.h"

#include <QBuffer>
#include <QColor>
#include <gtest/gtest.h>
#include <cmath>

using namespace lumetra;
using lumetra::test::TinyDng;
using lumetra::test::tinyDngBytes;

namespace {

// The sRGB code of a linear value.
int srgb(double linear)
{
    const double v = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return int(std::lround(v * 255));
}

// Left half grey at 18 % linear; top right red (60 % red, 6 % green and blue); bottom right white
// (the brightest part, more than the 1 % that automatic brightness leaves clipped).
TinyDng patches()
{
    TinyDng dng;
    dng.site = [](int x, int y, int colour) -> quint16 {
        if (x < 32)
            return quint16(0.18 * 65535);
        if (y < 24)
            return quint16((colour == 0 ? 0.60 : 0.06) * 65535);
        return 65535;
    };
    return dng;
}

void expectColour(const QImage &image, QPoint at, int r, int g, int b, int tolerance)
{
    const QColor c = image.pixelColor(at);
    EXPECT_NEAR(c.red(), r, tolerance) << at.x() << "," << at.y();
    EXPECT_NEAR(c.green(), g, tolerance) << at.x() << "," << at.y();
    EXPECT_NEAR(c.blue(), b, tolerance) << at.x() << "," << at.y();
}

} // namespace

TEST(RawDecoder, DevelopedColoursAreTheSensorValuesInSrgb)
{
    const Image developed = decodeBytes(tinyDngBytes(patches()));
    ASSERT_EQ(developed.size(), QSize(64, 48));
    const QImage image = developed.qimage();
    expectColour(image, {12, 24}, srgb(0.18), srgb(0.18), srgb(0.18), 4);
    expectColour(image, {48, 10}, srgb(0.60), srgb(0.06), srgb(0.06), 6);
    expectColour(image, {48, 40}, 255, 255, 255, 2);
}

TEST(RawDecoder, TheViewerShowsTheEmbeddedPreviewAtTheDevelopedSize)
{
    const QByteArray dng = tinyDngBytes(patches());
    const DisplayPicture shown = displayPictureFromBytes(dng, QSize(800, 600));
    EXPECT_EQ(shown.fullSize, QSize(64, 48));
    ASSERT_EQ(shown.image.size(), QSize(16, 12));
    expectColour(shown.image, {8, 6}, 10, 200, 30, 1);
}

TEST(RawDecoder, OrientationTurnsPreviewAndDevelopedPicture)
{
    TinyDng dng = patches();
    dng.orientation = 6; // the camera was turned a quarter clockwise
    const QByteArray bytes = tinyDngBytes(dng);
    const Image developed = decodeBytes(bytes);
    ASSERT_EQ(developed.size(), QSize(48, 64));
    // The grey left half of the sensor is the top of the upright picture.
    expectColour(developed.qimage(), {24, 10}, srgb(0.18), srgb(0.18), srgb(0.18), 4);
    const DisplayPicture shown = displayPictureFromBytes(bytes, QSize(800, 600));
    EXPECT_EQ(shown.fullSize, QSize(48, 64));
    EXPECT_EQ(shown.image.size(), QSize(12, 16));
}

TEST(RawDecoder, DamagedRawFilesAreRefused)
{
    const QByteArray whole = tinyDngBytes(patches());
    // A preview that cannot be read: the viewer develops the raw data instead.
    TinyDng broken = patches();
    broken.previewOutsideTheFile = true;
    const DisplayPicture shown = displayPictureFromBytes(tinyDngBytes(broken), QSize(800, 600));
    EXPECT_EQ(shown.image.size(), QSize(64, 48));
    // Cut anywhere before the end of the sensor data: an error, never a half picture.
    for (qsizetype cut = 0; cut < 8 + 16 * 12 * 3 + 64 * 48 * 2; cut += 97) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(decodeBytes(whole.left(cut)), DecodeError);
    }
    // A sensor declared beyond the largest side.
    TinyDng huge = patches();
    huge.width = 20000;
    huge.height = 30;
    EXPECT_THROW(decodeBytes(tinyDngBytes(huge)), DecodeError);
}

TEST(RawDecoder, PlainTiffsAreNotTakenForRawFiles)
{
    QImage plain(8, 8, QImage::Format_RGB888);
    plain.fill(Qt::red);
    QByteArray tiff;
    QBuffer buffer(&tiff);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(plain.save(&buffer, "tiff"));
    ASSERT_TRUE(mayBeRaw(tiff));
    EXPECT_FALSE(developRaw(tiff).has_value());
    EXPECT_EQ(decodeBytes(tiff).qimage().pixelColor(3, 3), QColor(Qt::red));
}
