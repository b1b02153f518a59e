/*
 * Follows an export from the chosen name to the finished bytes: the name gives a path and a
 * format, the layers are rendered and encoded, and the result is judged by its signature and by
 * decoding it again. Files go to a temporary folder that is removed with each test. The JPEG
 * encoder is also called directly and its markers read, since decoded pixels do not tell how they
 * were coded.
 */
#include "render/render_error.h"
#include "files/file_export.h"
#include "codecs/image_decoder.h"
#include "codecs/image_encoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumetra;

namespace {

// A file that cannot be opened gives empty bytes, which neither signature check below accepts.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A red square in the middle of a 40 × 30 document; the rest is uncovered.
LayerList redSquare()
{
    QImage pixels(10, 10, Image::kFormat);
    pixels.fill(Qt::red);
    // The position is the layer's centre: the square covers columns 15 to 24 and rows 10 to 19.
    return {std::make_shared<ImageLayer>(1, Image(pixels), QStringLiteral("r"), Adjust(), 1, 20, 15)};
}


bool isPng(const QByteArray &bytes) { return bytes.startsWith("\x89PNG\r\n\x1a\n"); }
bool isJpeg(const QByteArray &bytes) { return bytes.startsWith("\xFF\xD8\xFF"); }

} // namespace

TEST(ExportTarget, ExtensionDecidesTheFormat)
{
    struct Case {
        const char *chosen;
        const char *written;
        ExportFormat format;
    };
    // Case is ignored when matching but kept in the path. Only the file name's last suffix counts:
    // the dot in "my.pictures" belongs to the folder, so ".png" is still added.
    const Case cases[] = {
        {"out/carte", "out/carte.png", ExportFormat::png},
        {"my.pictures/carte", "my.pictures/carte.png", ExportFormat::png},
        {"carte.webp", "carte.webp", ExportFormat::webp},
        {"carte.AVIF", "carte.AVIF", ExportFormat::avif},
        {"carte.jxl", "carte.jxl", ExportFormat::jxl},
        {"carte.tiff", "carte.tiff", ExportFormat::png},
        {"carte.JPG", "carte.JPG", ExportFormat::jpeg},
        {"carte.jpeg", "carte.jpeg", ExportFormat::jpeg},
        {"carte.jpg.png", "carte.jpg.png", ExportFormat::png},
    };
    for (const Case &c : cases) {
        const ExportTarget target = exportTargetFor(QString::fromUtf8(c.chosen));
        EXPECT_EQ(target.path, QString::fromUtf8(c.written));
        EXPECT_EQ(target.format, c.format) << c.chosen;
    }
}

TEST(ExportDocument, WritesPngWithAlphaUnderAnUnknownNameAndJpegOverWhite)
{
    QTemporaryDir dir;
    const QString plain = exportDocumentTo(std::nullopt, redSquare(), QSizeF(40, 30), dir.filePath("carte"));
    EXPECT_EQ(plain, dir.filePath("carte.png"));
    EXPECT_TRUE(isPng(readFile(plain)));
    const QString other = exportDocumentTo(std::nullopt, redSquare(), QSizeF(40, 30), dir.filePath("carte.tiff"));
    EXPECT_TRUE(isPng(readFile(other)));
    const Image png = decodeFile(other);
    EXPECT_EQ(png.qimage().pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(png.qimage().pixelColor(20, 15), QColor(Qt::red));

    const QString jpgPath = exportDocumentTo(std::nullopt, redSquare(), QSizeF(40, 30), dir.filePath("carte.jpg"));
    const QByteArray jpeg = readFile(jpgPath);
    ASSERT_TRUE(isJpeg(jpeg));
    // The start marker, the APP0 marker and the segment length take two bytes each, so the
    // identifier begins at byte 6. The explicit 5 keeps its closing zero in the comparison.
    EXPECT_EQ(jpeg.mid(6, 5), QByteArray("JFIF\0", 5));
    const QImage decoded = decodeBytes(jpeg).qimage();
    const QColor corner = decoded.pixelColor(1, 1);
    // JPEG is lossy, so colours are held to bounds; the smallest channel reaching 250 means all
    // three are close to white.
    EXPECT_GE(std::min({corner.red(), corner.green(), corner.blue()}), 250);
    const QColor middle = decoded.pixelColor(20, 15);
    EXPECT_GE(middle.red(), 240);
    EXPECT_LE(std::max(middle.green(), middle.blue()), 15);

    // A background of the document stays as it is behind a JPEG.
    const QImage black = decodeFile(exportDocumentTo(0xFF000000, {}, QSizeF(8, 8), dir.filePath("b.jpeg"))).qimage();
    EXPECT_LE(black.pixelColor(3, 3).red(), 5);
}

TEST(ExportDocument, FractionalSizesRoundToWholePixels)
{
    QTemporaryDir dir;
    const QString path = exportDocumentTo(0xFFFFFFFF, {}, QSizeF(1080.4, 1349.6), dir.filePath("a.png"));
    // 1080.4 goes down and 1349.6 goes up, so neither truncating nor always rounding up would
    // pass.
    EXPECT_EQ(QImageReader(path).size(), QSize(1080, 1350));
}

TEST(ExportDocument, ARenderThatGivesNoPictureNamesTheDocumentsSize)
{
    try {
        // Both sides round to 0, leaving no pixel to draw; the message must still give the size as
        // asked.
        encodeDocument(std::nullopt, redSquare(), QSizeF(0.3, 0.2), ExportFormat::png);
        FAIL() << "encoded";
    } catch (const RenderError &error) {
        EXPECT_NE(std::string(error.what()).find("0.3 × 0.2 pixels cannot be rendered"), std::string::npos)
            << error.what();
    }
}

TEST(ImageEncoder, JpegIsBaselineWithoutChromaSubsampling)
{
    QImage pixels(16, 16, Image::kFormat);
    pixels.fill(Qt::blue);
    const QByteArray jpeg = encodeJpeg(Image(pixels));
    // Start of frame: baseline marker FFC0, then three components each sampled 1 × 1.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    EXPECT_EQ(jpeg.indexOf(QByteArray("\xFF\xC2", 2)), -1);
    // After the marker (2 bytes) come the length (2), precision (1), height (2) and width (2), so
    // the component count is at offset 9. Each component then takes three bytes, with its sampling
    // in the second: offsets 11, 14 and 17.
    EXPECT_EQ(int(uchar(jpeg[sof + 9])), 3);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(int(uchar(jpeg[sof + 11 + c * 3])), 0x11) << "component " << c;
}
