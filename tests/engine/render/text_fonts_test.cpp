// The gallery's families come from the bundled files on every machine and draw their samples.

#include "render/text/text_layout.h"
#include "render/text/text_style.h"
#include "text_test_support.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace lumetra {
namespace {

using test::inkCount;
using test::paintCentred;

// The families whose faces actually draw a text (fallback faces included).
QStringList facesDrawing(const QString &family, const QString &text)
{
    QFont font(family);
    font.setPixelSize(100);
    // Glyph runs exist only once a line has been laid out, so createLine must come between
    // beginLayout and endLayout, before glyphRuns is read.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun &run : layout.glyphRuns())
        if (!faces.contains(run.rawFont().familyName()))
            faces.append(run.rawFont().familyName());
    return faces;
}

// Checks a family in three steps: the name resolves to the face, that face alone draws the sample,
// and the painted sample leaves enough ink. A fallback face adds a second name to the joined list,
// as in "amiri|other", and breaks the equality. Letter case is ignored for the drawing faces only.
void expectOwnFaceDraws(const QString &family, const QString &sample, const QString &face)
{
    EXPECT_EQ(QFontInfo(QFont(family)).family(), face) << family.toStdString();
    EXPECT_EQ(facesDrawing(family, sample).join(u'|').toLower().toStdString(), face.toLower().toStdString())
        << family.toStdString();
    TextLayer layer(1, QStringLiteral("f"), sample);
    layer.font = family;
    layer.fontSize = 60;
    EXPECT_GT(inkCount(paintCentred(layer, QSize(800, 300)), 128), 200) << family.toStdString();
}

TEST(TextFonts, BundledFilesRegisterOnceAndCarryEveryGalleryFamily)
{
    const QStringList families = registerBundledFonts();
    // The other tests register the fonts again in the same process, so a repeated call must return
    // the same list in the same order.
    EXPECT_EQ(registerBundledFonts(), families);
    for (const QStringList *group : {&latinCalligraphyFamilies(), &arabicCalligraphyFamilies()})
        for (const QString &family : *group)
            EXPECT_TRUE(families.contains(family)) << family.toStdString();
    // These two are outside the gallery groups but stand in for Arial and Times New Roman where
    // those are not installed.
    EXPECT_TRUE(families.contains(QStringLiteral("Liberation Sans")));
    EXPECT_TRUE(families.contains(QStringLiteral("Liberation Serif")));
    // Adding or removing a gallery family means changing these counts too.
    EXPECT_EQ(latinCalligraphyFamilies().size(), 18);
    EXPECT_EQ(arabicCalligraphyFamilies().size(), 12);
}

TEST(TextFonts, EveryLatinCalligraphyDrawsItsSampleInItsOwnFace)
{
    registerBundledFonts();
    // The accented capital and small letters matter: a face without them would bring in a fallback
    // and fail.
    for (const QString &family : latinCalligraphyFamilies())
        expectOwnFaceDraws(family, QStringLiteral("Élégance"), family);
}

TEST(TextFonts, EveryArabicCalligraphyDrawsItsSampleInItsOwnFace)
{
    registerBundledFonts();
    for (const QString &family : arabicCalligraphyFamilies())
        expectOwnFaceDraws(family, QStringLiteral("بسم الله"), family);
}

TEST(TextFonts, ClassicsResolveToThemselvesOrTheirMetricTwins)
{
    registerBundledFonts();
    const std::pair<QString, QString> classics[] = {
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
    };
    for (const auto &[family, twin] : classics) {
        // The answer depends on the machine: Arial where it is installed, Liberation Sans
        // otherwise. Whichever face is found is then the one that must draw the text.
        const QString face = QFontInfo(QFont(family)).family();
        EXPECT_TRUE(face == family || face == twin) << face.toStdString();
        expectOwnFaceDraws(family, QStringLiteral("Bonjour"), face);
    }
}

TEST(TextFonts, AnUnknownFamilyStillDraws)
{
    TextLayer layer(1, QStringLiteral("u"), QStringLiteral("Bonjour"));
    layer.font = QStringLiteral("Nowhere Sans 9000");
    EXPECT_GT(inkCount(paintCentred(layer), 128), 500);
    EXPECT_GT(layer.layoutSize.width(), 100);
}

TEST(TextFonts, BoldUsesTheBoldFaceOrEmboldensTheRegularOne)
{
    registerBundledFonts();
    for (const QString &family : {QStringLiteral("Amiri"), QStringLiteral("Great Vibes")}) {
        TextLayer regular(1, QStringLiteral("b"), QStringLiteral("Gras"));
        regular.font = family;
        // Copied after the family is set, so weight is the only difference. Bold must leave over
        // 8% more ink: 1000 for the regular needs more than 1080.
        TextLayer bold = regular;
        bold.bold = true;
        EXPECT_GT(inkCount(paintCentred(bold), 128), inkCount(paintCentred(regular), 128) * 1.08)
            << family.toStdString();
    }
    TextLayer amiri(1, QStringLiteral("b"), QStringLiteral("Gras"));
    amiri.font = QStringLiteral("Amiri");
    amiri.bold = true;
    // Amiri has a bold face of its own, so thickening its glyphs as well would make them bold
    // twice.
    for (const GlyphShape &glyph : layOutText(amiri, amiri.text, baseTextStyle(amiri)).glyphs)
        EXPECT_FALSE(glyph.emboldened);
}

} // namespace
} // namespace lumetra
