// WebP, AVIF and JPEG XL as the export writes them, read back by each format's reference decoder
// and by ours.

#include "codecs/image_decoder.h"
#include "codecs/web_encoders.h"
#include "files/file_export.h"
#include "support/reference_tools.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumetra;
using lumetra::test::largestDifference;
using lumetra::test::runTool;

namespace {

// A smooth picture, opaque or with a transparent band on its left third.
Image picture(bool transparentBand)
{
    // All channels stay in range: at x = 95, y = 63 the colour is (230, 74, 169). In the band
    // alpha climbs by 8 a column, from 0 at x = 0 to 248 at x = 31.
    QImage image(96, 64, QImage::Format_RGBA8888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(40 + x * 2, 200 - y * 2, 90 + (x + y) / 2,
                                             transparentBand && x < 32 ? x * 8 : 255));
    return Image(image);
}

// One row of the table that drives the round trip below. Rows are filled by position, so a new
// field needs its value at the same place in each row.
struct Writer {
    const char *name;
    const char *extension;
    QByteArray (*encode)(const Image &);
    const char *decoder; // the reference tool, run as TOOL IN [FLAG] OUT.png
    // Null when the tool takes the output file as its second plain argument.
    const char *outputFlag;
    int opaqueTolerance;
    int transparentTolerance; // on straight colours, where alpha is at least a quarter
    int alphaTolerance;
};

const Writer kWriters[] = {
    {"WebP", "webp", encodeWebp, "dwebp", "-o", 12, 2, 0}, // lossless when transparent
    {"AVIF", "avif", encodeAvif, "avifdec", nullptr, 12, 12, 1}, // alpha lossless
    {"JPEG XL", "jxl", encodeJxl, "djxl", nullptr, 12, 12, 6}, // alpha at the same distance
};

// Blanks the pixels whose alpha in alphaFrom is under least. Both sides of a comparison must be
// masked with the same alphaFrom, or pixels blanked in only one of them would count as
// differences. alphaFrom must be at least as large as image.
QImage whereAlphaIsAtLeast(QImage image, const QImage &alphaFrom, int least)
{
    image = image.convertToFormat(QImage::Format_RGBA8888);
    const QImage reference = alphaFrom.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(reference.pixel(x, y)) < least)
                image.setPixel(x, y, 0);
    return image;
}

} // namespace

TEST(WebEncoders, ReferenceDecodersReadWhatWeWrite)
{
    QTemporaryDir dir;
    for (const Writer &w : kWriters) {
        // GTEST_SKIP returns from the whole test, so the formats further down the table are not
        // tried either.
        if (lumetra::test::referenceTool(QString::fromLatin1(w.decoder)).isEmpty())
            GTEST_SKIP() << "the reference tool " << w.decoder << " is not installed (scripts/packages.txt lists it)";
        for (const bool transparent : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (transparent ? ", transparent" : ", opaque"));
            const Image source = picture(transparent);
            const QString file = dir.filePath(QStringLiteral("out.") + QString::fromLatin1(w.extension));
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(w.encode(source));
            // Closing flushes the buffered bytes; the tool is another process and would otherwise
            // read a short file.
            out.close();
            const QString png = file + QStringLiteral(".png");
            const QStringList arguments = w.outputFlag ? QStringList{file, QString::fromLatin1(w.outputFlag), png}
                                                       : QStringList{file, png};
            ASSERT_TRUE(runTool(QString::fromLatin1(w.decoder), arguments));
            const QImage reference(png);
            ASSERT_EQ(reference.size(), source.size());
            // A PNG may carry an alpha channel that is 255 throughout, so the channel alone does
            // not count as transparency: some pixel must really be translucent.
            EXPECT_EQ(reference.hasAlphaChannel() && !isOpaque(reference), transparent);
            const QImage straight = source.qimage().convertToFormat(QImage::Format_RGBA8888);
            if (!transparent) {
                EXPECT_LE(largestDifference(reference, straight), w.opaqueTolerance);
            } else {
                // With 64 as the limit, columns 0 to 7 (alpha 0 to 56) are blanked and column 8
                // (alpha 64) is the first one compared.
                EXPECT_LE(largestDifference(whereAlphaIsAtLeast(reference, straight, 64),
                                            whereAlphaIsAtLeast(straight, straight, 64)),
                          w.transparentTolerance);
                // Source alphas 0, 64 and 248 inside the band, and 255 to the right of it.
                for (int x : {0, 8, 31, 40})
                    EXPECT_NEAR(qAlpha(reference.pixel(x, 5)), qAlpha(straight.pixel(x, 5)), w.alphaTolerance) << x;
            }
            // Our own decoder agrees with the reference one (but for the premultiplied storage of
            // nearly transparent colours).
            EXPECT_LE(largestDifference(whereAlphaIsAtLeast(decodeFile(file).qimage(), reference, 64),
                                        whereAlphaIsAtLeast(reference, reference, 64)),
                      3);
        }
    }
}

TEST(WebEncoders, TheExportPicksTheEncoderByExtension)
{
    // The layer is centred at (48, 32) in a 96 × 64 document, so it covers the page exactly.
    const LayerList layers = {std::make_shared<ImageLayer>(1, picture(false), QStringLiteral("p"), Adjust(), 1, 48, 32)};
    const QByteArray webp = encodeDocument(std::nullopt, layers, QSizeF(96, 64), ExportFormat::webp);
    // Each format is known by its first bytes: WebP has a four-byte size between RIFF and WEBP,
    // AVIF has its box size before ftyp, and JPEG XL starts with the marker of a bare codestream.
    EXPECT_TRUE(webp.startsWith("RIFF") && webp.mid(8, 4) == "WEBP");
    EXPECT_EQ(encodeDocument(std::nullopt, layers, QSizeF(96, 64), ExportFormat::avif).mid(4, 8), "ftypavif");
    EXPECT_TRUE(encodeDocument(std::nullopt, layers, QSizeF(96, 64), ExportFormat::jxl).startsWith("\xFF\x0A"));
    // An empty image has nothing to encode and is reported by an exception, not by empty bytes.
    EXPECT_THROW(encodeWebp(Image()), WriteError);
}
