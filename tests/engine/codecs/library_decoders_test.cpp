// HEIC, AVIF, JPEG XL and TIFF pictures made by each format's own tools, decoded by ours and
// compared with the tools' decoders and with the picture they were made from.

#include "codecs/image_decoder.h"
#include "codecs/display_decode.h"
#include "support/reference_tools.h"

#include <QColorSpace>
#include <QFile>
#include <QStandardPaths>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumetra;
using lumetra::test::largestDifference;
using lumetra::test::runTool;

namespace {

// Smooth enough for lossy codecs to stay close, with a different value in every channel.
QImage sourcePicture(int width, int height, bool alpha)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(x * 255 / (width - 1), y * 255 / (height - 1), (x + y) * 255 / (width + height - 2),
                                             alpha ? 64 + x * 191 / (width - 1) : 255));
    return image;
}

// The same picture in 16 bits, with detail below the eighth bit that an 8-bit reduction drops.
QImage sourcePicture16(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBX64);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor::fromRgba64(quint16(x * 65535 / (width - 1)), quint16(y * 65535 / (height - 1)),
                                                         quint16(30000 + 37 * x), 65535));
    return image;
}

class LibraryDecoders : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }

    QString written(const QImage &image, const QString &name, const char *format = nullptr) const
    {
        QImageWriter writer(path(name), format);
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return path(name);
    }

    // What a reference decoder makes of the file, through a PNG it writes.
    QImage referenceDecode(const QString &tool, const QString &file, const QStringList &before = {}) const
    {
        const QString out = file + QStringLiteral(".ref.png");
        if (!runTool(tool, before + QStringList{file, out}))
            return {};
        return QImage(out);
    }

    QTemporaryDir dir;
};

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every cut of the file (at every tenth byte) and a mangled header are refused, never half-shown:
// a cut that only loses what follows the pixels (trailing tags) may still give the whole picture.
void expectDamageRefused(const QString &path)
{
    const QByteArray whole = bytesOf(path);
    ASSERT_FALSE(whole.isEmpty());
    const QImage complete = decodeBytes(whole).qimage();
    for (qsizetype cut = 0; cut < whole.size(); cut += 10) {
        SCOPED_TRACE(cut);
        try {
            EXPECT_EQ(largestDifference(decodeBytes(whole.left(cut)).qimage(), complete), 0);
        } catch (const DecodeError &) {
        }
    }
    QByteArray mangled = whole;
    for (qsizetype i = 4; i < 64 && i < mangled.size(); ++i)
        mangled[i] = char(0xA5 ^ (i * 29));
    EXPECT_THROW(decodeBytes(mangled), DecodeError);
}

} // namespace

TEST_F(LibraryDecoders, HeifAndAvifMatchTheirReferenceDecoderAndSource)
{
    REQUIRE_TOOL("heif-enc");
    REQUIRE_TOOL("avifenc");
    REQUIRE_TOOL("heif-convert");
    const QImage source = sourcePicture(64, 48, false);
    const QString png = written(source, QStringLiteral("source.png"));
    struct Case {
        const char *name;
        const char *tool;
        QStringList arguments; // then the PNG and the output
    };
    const Case cases[] = {
        {"photo.heic", "heif-enc", {QStringLiteral("-q"), QStringLiteral("95"), QStringLiteral("-o")}},
        {"photo.avif", "avifenc", {QStringLiteral("-s"), QStringLiteral("8"), QStringLiteral("--min"), QStringLiteral("0"), QStringLiteral("--max"), QStringLiteral("8")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        QStringList arguments = c.arguments;
        if (arguments.last() == QLatin1String("-o"))
            arguments.insert(arguments.size() - 1, png), arguments << file;
        else
            arguments << png << file;
        ASSERT_TRUE(runTool(QString::fromLatin1(c.tool), arguments));
        const QImage ours = decodeFile(file).qimage();
        // The same library underneath: rounding apart, the same pixels.
        EXPECT_LE(largestDifference(ours, referenceDecode(QStringLiteral("heif-convert"), file)), 2);
        // And close to the source, as a quality of 95 keeps it.
        EXPECT_LE(largestDifference(ours, source), 24);
        EXPECT_EQ(decodeForDisplay(file, QSize(32, 32)).fullSize, QSize(64, 48));
        expectDamageRefused(file);
    }
}

TEST_F(LibraryDecoders, HeifThumbnailsServeSmallDisplaysAtTheFullSize)
{
    REQUIRE_TOOL("heif-enc");
    const QImage source = sourcePicture(64, 48, false);
    const QString png = written(source, QStringLiteral("source.png"));
    const QString file = path(QStringLiteral("thumbed.heic"));
    ASSERT_TRUE(runTool(QStringLiteral("heif-enc"), {QStringLiteral("-q"), QStringLiteral("95"), QStringLiteral("-t"),
                                                     QStringLiteral("32"), png, QStringLiteral("-o"), file}));
    struct Case {
        QSize bound, shown;
    };
    // Covered by the 32 × 24 thumbnail, then beyond it (the primary image is decoded).
    for (const Case c : {Case{QSize(16, 16), QSize(16, 12)}, Case{QSize(48, 48), QSize(48, 36)}}) {
        SCOPED_TRACE(c.bound.width());
        const DisplayPicture shown = decodeForDisplay(file, c.bound);
        EXPECT_EQ(shown.fullSize, QSize(64, 48));
        ASSERT_EQ(shown.image.size(), c.shown);
        EXPECT_LE(lumetra::test::meanDifference(shown.image, source.scaled(c.shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)), 6);
    }
}

TEST_F(LibraryDecoders, ColourDescriptionsAndProfilesBecomeSrgb)
{
    REQUIRE_TOOL("heif-enc");
    REQUIRE_TOOL("avifenc");
    // The same pixels said to be in Display P3, once by a coded description (AVIF), once by an
    // ICC profile (HEIC from a tagged PNG): both must show as those P3 colours in sRGB.
    QImage source = sourcePicture(64, 48, false);
    const QString plain = written(source, QStringLiteral("plain.png"));
    QImage tagged = source;
    tagged.setColorSpace(QColorSpace::DisplayP3);
    const QString taggedPng = written(tagged, QStringLiteral("p3.png"));
    const QImage expected = tagged.convertedToColorSpace(QColorSpace::SRgb);
    // The profile as written into the PNG and read back, which the HEIC carries.
    const QImage expectedFromProfile = QImage(taggedPng).convertedToColorSpace(QColorSpace::SRgb);
    const QString avif = path(QStringLiteral("p3.avif")), heic = path(QStringLiteral("p3.heic"));
    ASSERT_TRUE(runTool(QStringLiteral("avifenc"), {QStringLiteral("--cicp"), QStringLiteral("12/13/6"), QStringLiteral("-l"), plain, avif}));
    ASSERT_TRUE(runTool(QStringLiteral("heif-enc"), {QStringLiteral("-L"), QStringLiteral("-p"), QStringLiteral("chroma=444"), taggedPng, QStringLiteral("-o"), heic}));
    struct Case {
        QString file;
        QImage wanted;
        int largest; // the HEIC is lossless but for a level here and there, which the profile's
                     // conversion can make a few levels more in saturated blues
    };
    for (const Case &c : {Case{avif, expected, 4}, Case{heic, expectedFromProfile, 12}}) {
        SCOPED_TRACE(c.file.toStdString());
        const QImage ours = decodeFile(c.file).qimage();
        EXPECT_LE(largestDifference(ours, c.wanted), c.largest);
        EXPECT_LE(lumetra::test::meanDifference(ours, c.wanted), 1.0);
        // Taken as sRGB the picture would stay the source, visibly duller (about 7 levels off on
        // average, where ours is within 1).
        EXPECT_GT(lumetra::test::meanDifference(source, c.wanted), 4.0);
    }
}

TEST_F(LibraryDecoders, HeifExifOrientationTurnsThePictureUpright)
{
    REQUIRE_TOOL("heif-enc");
    // The rotated JPEG fixture: its EXIF orientation travels into the HEIC's metadata.
    const QString jpeg = QStringLiteral(LUMETRA_TEST_DATA "/exif_rotated.jpg");
    const QString file = path(QStringLiteral("portrait.heic"));
    ASSERT_TRUE(runTool(QStringLiteral("heif-enc"), {QStringLiteral("-L"), QStringLiteral("-p"), QStringLiteral("chroma=444"), jpeg, QStringLiteral("-o"), file}));
    const Image fromJpeg = decodeFile(jpeg);
    const Image fromHeic = decodeFile(file);
    ASSERT_EQ(fromHeic.size(), fromJpeg.size());
    // The corners tell the eight orientations apart; between them the two files' JPEG decodes
    // differ along the colour blocks' edges.
    const int w = fromJpeg.width() - 1, h = fromJpeg.height() - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)}) {
        const QRgb a = fromHeic.qimage().pixel(corner), b = fromJpeg.qimage().pixel(corner);
        EXPECT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)), 12)
            << corner.x() << "," << corner.y();
    }
    EXPECT_EQ(decodeForDisplay(file, QSize()).image.size(), fromJpeg.size());
}

TEST_F(LibraryDecoders, DeepHeifAndAvifComeOutInEightBits)
{
    REQUIRE_TOOL("heif-enc");
    REQUIRE_TOOL("avifenc");
    const QImage deep = sourcePicture16(64, 48);
    const QString png = written(deep, QStringLiteral("deep.png"));
    const QImage eightBit = deep.convertToFormat(QImage::Format_RGBA8888);
    const QString heic = path(QStringLiteral("deep.heic")), avif10 = path(QStringLiteral("deep10.avif")),
                  avif12 = path(QStringLiteral("deep12.avif"));
    ASSERT_TRUE(runTool(QStringLiteral("heif-enc"), {QStringLiteral("-b"), QStringLiteral("10"), QStringLiteral("-q"),
                                                     QStringLiteral("95"), png, QStringLiteral("-o"), heic}));
    ASSERT_TRUE(runTool(QStringLiteral("avifenc"), {QStringLiteral("-d"), QStringLiteral("10"), QStringLiteral("-s"), QStringLiteral("8"), png, avif10}));
    ASSERT_TRUE(runTool(QStringLiteral("avifenc"), {QStringLiteral("-d"), QStringLiteral("12"), QStringLiteral("-s"), QStringLiteral("8"), png, avif12}));
    for (const QString &file : {heic, avif10, avif12}) {
        SCOPED_TRACE(file.toStdString());
        const Image decoded = decodeFile(file);
        EXPECT_LE(largestDifference(decoded.qimage(), eightBit), 24);
    }
}

TEST_F(LibraryDecoders, AvifAlphaSurvives)
{
    REQUIRE_TOOL("avifenc");
    const QImage source = sourcePicture(64, 48, true);
    const QString png = written(source, QStringLiteral("alpha.png"));
    const QString avif = path(QStringLiteral("alpha.avif"));
    ASSERT_TRUE(runTool(QStringLiteral("avifenc"), {QStringLiteral("-l"), png, avif}));
    const QImage decoded = decodeFile(avif).qimage().convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(decoded.size(), source.size());
    for (int x : {0, 20, 63})
        EXPECT_NEAR(qAlpha(decoded.pixel(x, 10)), qAlpha(source.pixel(x, 10)), 1) << x;
    // Lossless: colours come back where they are not too transparent to matter.
    EXPECT_LE(largestDifference(decoded.copy(40, 0, 24, 48), source.copy(40, 0, 24, 48)), 3);
}

TEST_F(LibraryDecoders, JpegXlLosslessGivesTheSourceBack)
{
    REQUIRE_TOOL("cjxl");
    REQUIRE_TOOL("djxl");
    for (const bool alpha : {false, true}) {
        SCOPED_TRACE(alpha);
        const QImage source = sourcePicture(64, 48, alpha);
        const QString png = written(source, QStringLiteral("jxl_source.png"));
        const QString jxl = path(alpha ? QStringLiteral("alpha.jxl") : QStringLiteral("plain.jxl"));
        ASSERT_TRUE(runTool(QStringLiteral("cjxl"), {png, jxl, QStringLiteral("-d"), QStringLiteral("0")}));
        const QImage ours = decodeFile(jxl).qimage();
        // Colours under partial alpha lose a level or two in the premultiplied pixels we keep.
        EXPECT_LE(largestDifference(ours, source), alpha ? 2 : 0);
        EXPECT_LE(largestDifference(ours, referenceDecode(QStringLiteral("djxl"), jxl)), alpha ? 2 : 0);
        expectDamageRefused(jxl);
    }
    // Lossy and deep: what the reference decoder makes of it, in 8 bits.
    const QString deep = written(sourcePicture16(64, 48), QStringLiteral("deep.png"));
    const QString lossy = path(QStringLiteral("deep.jxl"));
    ASSERT_TRUE(runTool(QStringLiteral("cjxl"), {deep, lossy, QStringLiteral("-d"), QStringLiteral("1")}));
    const QImage reference = referenceDecode(QStringLiteral("djxl"), lossy, {});
    EXPECT_LE(largestDifference(decodeFile(lossy).qimage(), reference.convertToFormat(QImage::Format_RGBA8888)), 1);
}

TEST_F(LibraryDecoders, TiffsOfEveryKindOpenExactly)
{
    REQUIRE_TOOL("tiffcp");
    const QImage rgb = sourcePicture(64, 48, false);
    const QImage rgba = sourcePicture(64, 48, true);
    const QImage grey = rgb.convertToFormat(QImage::Format_Grayscale8);
    const QImage deep = sourcePicture16(64, 48);
    struct Case {
        const char *name;
        QImage picture;
    };
    const Case cases[] = {{"rgb.tif", rgb}, {"rgba.tiff", rgba}, {"grey.tif", grey}, {"deep.tif", deep}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = written(c.picture, QString::fromLatin1(c.name), "tiff");
        // Exact but for the premultiplied storage of partly transparent colours.
        EXPECT_LE(largestDifference(decodeFile(file).qimage(), c.picture), c.picture.hasAlphaChannel() ? 2 : 0);
        expectDamageRefused(file);
    }
    // A document of several pages opens on its first.
    const QString pages = path(QStringLiteral("pages.tif"));
    ASSERT_TRUE(runTool(QStringLiteral("tiffcp"), {path(QStringLiteral("grey.tif")), path(QStringLiteral("rgb.tif")), pages}));
    EXPECT_LE(largestDifference(decodeFile(pages).qimage(), grey), 0);
}

TEST_F(LibraryDecoders, CmykTiffGoesThroughItsProfile)
{
    REQUIRE_TOOL("convert");
    // A CMYK press profile and an sRGB one that Debian ships with Ghostscript's data.
    const auto profile = [](const char *name) {
        return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                      QStringLiteral("color/icc/ghostscript/") + QString::fromLatin1(name));
    };
    const QString press = profile("default_cmyk.icc"), srgb = profile("srgb.icc");
    if (press.isEmpty() || srgb.isEmpty())
        GTEST_SKIP() << "no CMYK profile: libgs-common is not installed (scripts/packages.txt lists it)";
    const QString png = written(sourcePicture(64, 48, false), QStringLiteral("rgb.png"));
    const QString cmyk = path(QStringLiteral("cmyk.tif"));
    ASSERT_TRUE(runTool(QStringLiteral("convert"), {png, QStringLiteral("-profile"), srgb,
                                                    QStringLiteral("-profile"), press, QStringLiteral("-depth"),
                                                    QStringLiteral("8"), cmyk}));
    // The reference: the same file through the same profiles, relative colorimetric with black
    // point compensation.
    const QString back = path(QStringLiteral("back.png"));
    ASSERT_TRUE(runTool(QStringLiteral("convert"), {cmyk, QStringLiteral("-intent"), QStringLiteral("relative"),
                                                    QStringLiteral("-black-point-compensation"), QStringLiteral("-profile"),
                                                    srgb, back}));
    // The two differ only in the deepest shadows, where the black points are matched differently.
    const QImage ours = decodeFile(cmyk).qimage();
    EXPECT_LE(lumetra::test::meanDifference(ours, QImage(back)), 1.0);
    EXPECT_LE(largestDifference(ours, QImage(back)), 20);
    // Qt's reader alone ignores the profile: far from the reference, so the test tells them apart.
    EXPECT_GT(lumetra::test::meanDifference(QImage(cmyk), QImage(back)), 5.0);
    expectDamageRefused(cmyk);
}
