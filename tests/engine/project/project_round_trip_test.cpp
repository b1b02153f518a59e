/*
 * Writes documents with writeProjectFile, reads them back with readProjectFile and compares the
 * two. Most tests start from everyField(), whose three layers carry distinctive values, so a lost
 * or swapped field shows. Fields are compared as JSON text through fieldsOf(), which leaves pixels
 * out, so pictures are compared apart as RGBA bytes. Where the stored form matters, entry() takes
 * single entries out of the zip archive without going through the project reader. Each test works
 * in its own temporary directory.
 */
#include "render/renderer.h"
#include "files/document_json.h"
#include "engine/files/layer_fields_fixture.h"
#include "render/text/text_painter.h"
#include "codecs/image_decoder.h"
#include "codecs/image_encoder.h"
#include "project/project_file.h"
#include "project/zip_reader.h"
#include "files/file_read.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace lumetra;

namespace {

// Every pixel different, with partial alpha, so a lossy step or a swapped channel shows.
Image gradient(int w, int h)
{
    QImage pixels(w, h, QImage::Format_RGBA8888);
    // Alpha runs from 40 to 255, so no pixel is fully transparent. In a 30 by 20 picture, pixel
    // (29, 19) gets red 246, green 242, blue 551 % 256 = 39 and alpha 40 + 48 = 88.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.setPixelColor(x, y, QColor(x * 255 / w, y * 255 / h, (x * y) % 256, 40 + (x + y) % 216));
    return Image(pixels);
}

// The tests rely on the order here: index 0 is the plain picture, 1 the transformed one, 2 the
// text.
Document everyField()
{
    Document doc;
    doc.docSize = QSizeF(120, 90);
    doc.background = 0xFF203040;
    // Drawn as its pixels: its picture is the layer itself.
    auto plain = std::make_shared<ImageLayer>(1, gradient(30, 20), QStringLiteral("Photo"), Adjust{}, 1, 25, 20);
    plain->opacity = 0.8;
    plain->blend = BlendMode::luminosity;
    // Every placement and effect field set.
    auto rotated = std::make_shared<ImageLayer>(2, gradient(16, 12), QStringLiteral("Tourné \"<&>\""));
    rotated->x = 60.25;
    rotated->y = 44.125;
    rotated->scale = 1.7;
    rotated->rotation = 0.4;
    rotated->opacity = 0.55;
    // Hidden, so the test of the merged image has to switch this layer on before it writes.
    rotated->visible = false;
    rotated->blend = BlendMode::softLight;
    rotated->flipH = true;
    rotated->flipV = true;
    rotated->shadowColor = 0x80000000;
    rotated->shadowBlur = 6;
    rotated->shadowDx = -3;
    rotated->shadowDy = 4.5;
    rotated->adjust = Adjust{0.1, -0.2, 0.3, 45, -0.4, 1.5, QStringLiteral("Vintage"), 0.75};
    // The line break and tab matter: an XML parser turns raw ones inside an attribute into spaces,
    // so they survive only if written in another form.
    auto text = std::make_shared<TextLayer>(3, QStringLiteral("Titre"), QStringLiteral("Bonjour\nà tous\t!"), 70, 50);
    text->rotation = -0.2;
    text->flipH = true;
    text->shadowColor = 0xFF112233;
    text->font = QStringLiteral("Lobster");
    text->fontSize = 24;
    text->bold = true;
    text->italic = true;
    text->align = TextAlign::end;
    text->letterSpacing = 2.5;
    text->lineHeight = 1.4;
    text->color = 0xFFFF8000;
    text->color2 = 0xFF0080FF;
    text->outlineColor = 0xFF101010;
    text->outlineWidth = 3;
    text->outline2Color = 0xFFEEEEEE;
    text->outline2Width = 2;
    // Two shadows with different values, so a dropped entry or a changed order shows.
    text->shadows = {{0x80000000, 3, 4, 5}, {0xFFFFFF00, 0, 0, 10}};
    text->boxColor = 0x40FFFFFF;
    text->boxRadius = 12;
    text->boxPadding = 9;
    text->curve = -0.3;
    text->preset = QStringLiteral("Néon");
    doc.layers = {plain, rotated, text};
    doc.selectedId = 2;
    return doc;
}

// Largest gap between two bytes at the same position, over all four channels; 0 means identical
// bytes. Different byte counts give 255, the largest gap there is, so a small tolerance fails.
int maxDifference(const Image &a, const Image &b)
{
    const QByteArray x = a.rgbaBytes(), y = b.rgbaBytes();
    if (x.size() != y.size())
        return 255;
    int most = 0;
    // The uchar step is needed where char is signed: 0x80 and 0x7F would otherwise read as -128
    // and 127, a gap of 255 instead of 1.
    for (qsizetype i = 0; i < x.size(); ++i)
        most = std::max(most, std::abs(int(uchar(x[i])) - int(uchar(y[i]))));
    return most;
}

// Every picture is named "-", so two documents with different pixels can give the same text.
QByteArray fieldsOf(const Document &doc)
{
    return QJsonDocument(documentToJson(doc, [](const ImageLayer &) { return QStringLiteral("-"); })).toJson();
}

// Opens the archive anew on each call, so it sees the file as last written.
QByteArray entry(const QString &path, const QString &name)
{
    return ZipReader(readRegularFile(path, 1 << 30)).read(name, 1 << 30);
}

} // namespace

TEST(ProjectFile, EveryLayerKindAndFieldSurvivesARoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("every.ora"));
    const Document doc = everyField();
    writeProjectFile(doc, path);
    const Document back = readProjectFile(path);

    EXPECT_EQ(fieldsOf(back), fieldsOf(doc));
    ASSERT_EQ(back.layers.size(), 3u);
    // Checked against the id the layer has after reading: the selection must still point at the
    // middle layer.
    EXPECT_EQ(back.selectedId, back.layers[1]->id);
    EXPECT_EQ(back.docSize, doc.docSize);
    EXPECT_EQ(back.background, doc.background);
    for (int i : {0, 1}) {
        const Image &before = doc.layers[size_t(i)]->asImage()->image;
        const Image &after = back.layers[size_t(i)]->asImage()->image;
        ASSERT_EQ(after.size(), before.size());
        // Holds for the rotated, recoloured layer too, so its source pixels must be stored
        // untouched beside its drawn look.
        EXPECT_EQ(after.rgbaBytes(), before.rgbaBytes()) << "layer " << i;
    }
    // everyField() sets no layoutSize, so a width above 10 shows that the text was measured on
    // reading.
    ASSERT_NE(back.layers[2]->asText(), nullptr);
    EXPECT_GT(back.layers[2]->asText()->layoutSize.width(), 10);
}

// Every field through our own attributes, each read back as its field's kind.
TEST(ProjectFile, EveryLayerFieldSurvivesAsItsOwnKind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fields.ora"));
    const Document doc = test::everyFieldChanged();
    writeProjectFile(doc, path);
    const Document back = readProjectFile(path);
    ASSERT_EQ(back.layers.size(), 2u);

    const ImageLayer *image = back.layers[0]->asImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->image.rgbaBytes(), doc.layers[0]->asImage()->image.rgbaBytes());
    // The pixels were compared just above, so this copy can borrow the picture read back, leaving
    // sameAs to judge the remaining fields.
    ImageLayer expectedImage = *doc.layers[0]->asImage();
    expectedImage.image = image->image; // pictures compare by identity
    EXPECT_TRUE(image->sameAs(expectedImage));

    TextLayer expectedText = *doc.layers[1]->asText();
    expectedText.layoutSize = measureText(expectedText); // measured on reading
    EXPECT_TRUE(back.layers[1]->sameAs(expectedText));
}

TEST(ProjectFile, MergedImageIsOurRenderingAndTheLayersShowWhereWeDrawThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("merged.ora"));
    Document doc = everyField();
    doc.layers[1]->visible = true;
    writeProjectFile(doc, path);

    // A zip local header takes 30 bytes before the entry's name, so these 8 bytes show that
    // mimetype is the first entry.
    EXPECT_EQ(readRegularFile(path, 1 << 30).mid(30, 8), "mimetype");
    EXPECT_EQ(entry(path, QStringLiteral("mimetype")), "image/openraster");
    const Image merged = decodeBytes(entry(path, QStringLiteral("mergedimage.png")));
    const Image expected = renderToImage(doc.background, doc.layers, doc.docSize);
    // Drawn on a worker thread, text edges may land one level apart from this thread's drawing.
    EXPECT_LE(maxDifference(merged, expected), 1);
    const Image thumbnail = decodeBytes(entry(path, QStringLiteral("Thumbnails/thumbnail.png")));
    EXPECT_LE(std::max(thumbnail.width(), thumbnail.height()), 256);

    // The plain layer's picture is its own pixels at its top-left corner (25 − 15, 20 − 10).
    QXmlStreamReader xml(entry(path, QStringLiteral("stack.xml")));
    bool sawPlain = false;
    // readNextStartElement also returns false at a closing tag, so atEnd decides when the walk
    // stops. A closing tag has no attributes and fails the name test.
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (xml.name() != QLatin1String("layer") || xml.attributes().value(QLatin1String("name")) != QLatin1String("Photo"))
            continue;
        sawPlain = true;
        EXPECT_EQ(xml.attributes().value(QLatin1String("x")), QLatin1String("10"));
        EXPECT_EQ(xml.attributes().value(QLatin1String("y")), QLatin1String("10"));
        EXPECT_EQ(xml.attributes().value(QLatin1String("composite-op")), QLatin1String("svg:luminosity"));
        const QString src = xml.attributes().value(QLatin1String("src")).toString();
        EXPECT_EQ(decodeBytes(entry(path, src)).rgbaBytes(), doc.layers[0]->asImage()->image.rgbaBytes());
    }
    // Without this, a stack lacking the layer would pass, as none of the checks in the loop would
    // run.
    EXPECT_TRUE(sawPlain);
}

TEST(ProjectFile, CacheReencodesOnlyWhatChanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cache.ora"));
    Document doc = everyField();
    ProjectEncodeCache cache;
    const ProjectWriteStats first = writeProjectFile(doc, path, &cache);
    EXPECT_EQ(first.layersReused, 0);
    // background, plain, rotated's shadow, view and source, text's shadow and view
    EXPECT_EQ(first.layersEncoded, 7);

    Document edited = doc.copy();
    // The byte values equal the old ones, yet one encoding is expected below: the cache goes by
    // the image object, not its content.
    edited.layers[0]->asImage()->image = gradient(30, 20); // new pixels, same size
    edited.layers[2]->opacity = 0.3;                       // carried by the stack, not the picture
    const ProjectWriteStats second = writeProjectFile(edited, path, &cache);
    EXPECT_EQ(second.layersEncoded, 1);
    EXPECT_EQ(second.layersReused, 6);
    EXPECT_EQ(readProjectFile(path).layers[2]->opacity, 0.3);

    cache.prune(edited);
    EXPECT_EQ(cache.size(), 7);
    // The text layer accounts for two pictures, its shadow and its view, hence 7 - 2 = 5.
    edited.layers.pop_back();
    cache.prune(edited);
    EXPECT_EQ(cache.size(), 5);
}

// A write called off ends with WriteError before writing anything: the file there stays as it
// was, and the cache keeps no picture of it.
TEST(ProjectFile, AWriteCalledOffWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recovery.ora"));
    Document doc = everyField();
    writeProjectFile(doc, path);
    const QByteArray before = readRegularFile(path, qint64(1) << 30);
    // Differs from the saved 0.8, so the file tells which of the writes reached it.
    doc.layers[0]->opacity = 0.25;
    ProjectEncodeCache cache;
    const std::atomic<bool> stop{true};
    EXPECT_THROW(writeProjectFile(doc, path, &cache, MergedPicture::preview, nullptr, nullptr, &stop), WriteError);
    EXPECT_EQ(readRegularFile(path, qint64(1) << 30), before);
    EXPECT_EQ(cache.size(), 0);
    // The same cache is used again, showing that a write called off leaves it usable.
    const std::atomic<bool> go{false};
    writeProjectFile(doc, path, &cache, MergedPicture::preview, nullptr, nullptr, &go);
    EXPECT_EQ(readProjectFile(path).layers[0]->opacity, 0.25);
    EXPECT_GT(cache.size(), 0);
}

TEST(ProjectFile, ARecoveryCopyKeepsOnlyAPreviewOfTheMergedPictureAndReopensTheSame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recovery.ora"));
    Document doc = everyField();
    // Larger than the preview, so scaling shows: 1200 becomes 256 and 900 becomes 900 * 256 / 1200
    // = 192.
    doc.docSize = QSizeF(1200, 900);
    writeProjectFile(doc, path, nullptr, MergedPicture::preview);

    const Image merged = decodeBytes(entry(path, QStringLiteral("mergedimage.png")));
    EXPECT_EQ(merged.size(), QSize(256, 192));
    const Document back = readProjectFile(path);
    EXPECT_EQ(fieldsOf(back), fieldsOf(doc));
    // Only the merged picture shrinks; the layers keep their full pixels.
    for (int i : {0, 1})
        EXPECT_EQ(back.layers[size_t(i)]->asImage()->image.rgbaBytes(), doc.layers[size_t(i)]->asImage()->image.rgbaBytes());
}

TEST(ProjectFile, ARecoveryCopySaysWhereItsWorkCameFromAndASavedProjectSaysNothing)
{
    QTemporaryDir dir;
    const QString recovery = dir.filePath(QStringLiteral("recovery.ora"));
    const QString saved = dir.filePath(QStringLiteral("saved.ora"));
    const Document doc = everyField();
    // Both paths, each one alone, and neither, so an absent path must come back absent.
    const std::vector<WorkOrigin> origins{
        {QStringLiteral("/pictures/photo é.jpg"), QStringLiteral("/projets/carte.ora")},
        {std::nullopt, QStringLiteral("/projets/carte.ora")},
        {QStringLiteral("/pictures/photo.jpg"), std::nullopt},
        {},
    };
    for (const WorkOrigin &origin : origins) {
        writeProjectFile(doc, recovery, nullptr, MergedPicture::preview, &origin);
        // Filled beforehand, so the comparison fails if reading leaves an old value where the file
        // has none.
        WorkOrigin back{QStringLiteral("stale"), QStringLiteral("stale")};
        readProjectFile(recovery, &back);
        EXPECT_EQ(back, origin) << origin.picturePath.value_or(QStringLiteral("-")).toStdString();
    }
    writeProjectFile(doc, saved);
    EXPECT_FALSE(ZipReader(readRegularFile(saved, 1 << 28)).contains(kWorkOriginEntry));
    // A file without the entry must also clear what the caller passed in.
    WorkOrigin back{QStringLiteral("stale"), std::nullopt};
    readProjectFile(saved, &back);
    EXPECT_EQ(back, WorkOrigin{});
}
