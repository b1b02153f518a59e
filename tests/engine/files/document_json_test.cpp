/*
 * Checks that a document turned into JSON comes back unchanged, and that a bad description is
 * refused with a message saying where it is wrong. In the JSON a picture is only a path:
 * documentToJson asks a callback for the path of a layer, and documentFromJson asks another for
 * the image at a path, so many tests need no picture on disk. The tests of writeDocumentFile and
 * readDocumentFile work in a temporary folder with real files instead.
 */
#include "files/document_json.h"

#include <QJsonArray>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumetra;

namespace {

Image solid(int w, int h, QColor color)
{
    // A new QImage holds uninitialised pixels, so the fill has to come before it is wrapped.
    QImage pixels(w, h, Image::kFormat);
    pixels.fill(color);
    return Image(pixels);
}

// Text that isn't valid JSON gives an empty object here, not an error, so a typo in a test's
// description shows up as a missing width and height.
QJsonObject parse(const char *text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

Document fromText(const char *text)
{
    return documentFromJson(parse(text), [](const QString &) { return solid(4, 3, Qt::red); });
}

} // namespace

// A field lost on the way out or in would come back as its default, so the fields are given other
// values for sameAs to notice. A new layer field belongs here too, or its loss would go unseen.
TEST(DocumentJson, EveryFieldSurvivesARoundTrip)
{
    Document doc;
    // Fractions on both sides show that the size isn't rounded to whole pixels.
    doc.docSize = QSizeF(1080.4, 1349.6);
    doc.background = 0x80102030;
    auto image = std::make_shared<ImageLayer>(1, solid(4, 3, Qt::red), QStringLiteral("Photo"));
    image->x = 12.5;
    image->y = -3;
    image->scale = 0.75;
    image->rotation = 0.3;
    image->opacity = 0.6;
    image->visible = false;
    image->blend = BlendMode::multiply;
    image->flipH = true;
    image->shadowColor = 0xFF000000;
    image->shadowBlur = 4;
    image->shadowDx = -2;
    image->adjust.brightness = 0.2;
    image->adjust.hue = 45;
    image->adjust.blur = 3;
    image->adjust.preset = QStringLiteral("Vintage");
    image->adjust.strength = 0.5;
    auto text = std::make_shared<TextLayer>(2, QStringLiteral("Titre"), QStringLiteral("Bonjour\nà tous"), 50, 60);
    // The image is flipped one way and the text the other, so swapping the two flags would show.
    text->flipV = true;
    text->font = QStringLiteral("Lobster");
    text->fontSize = 64;
    text->bold = true;
    text->italic = true;
    text->align = TextAlign::end;
    text->letterSpacing = 2;
    text->lineHeight = 1.4;
    text->color = 0xFF112233;
    text->color2 = 0xFF445566;
    text->outlineColor = 0xFF778899;
    text->outlineWidth = 3;
    text->outline2Color = 0xFFAABBCC;
    text->outline2Width = 5;
    // Two shadows that differ in each value check their order as well as their fields.
    text->shadows = {{0x80000000, 2, 3, 4}, {0xFFFF0000, -1, 0, 10}};
    text->boxColor = 0xC0FFFFFF;
    text->boxRadius = 8;
    text->boxPadding = 9;
    text->curve = -0.5;
    text->preset = QStringLiteral("Néon");
    doc.layers = {image, text};

    const QJsonObject json = documentToJson(doc, [](const ImageLayer &) { return QStringLiteral("photo.png"); });
    const Image stored = image->image;
    // The reader is handed the very image the layer holds, so sameAs compares the stored fields
    // and no picture encoder takes part.
    const Document back = documentFromJson(json, [&](const QString &path) {
        EXPECT_EQ(path, QStringLiteral("photo.png"));
        return stored;
    });
    EXPECT_EQ(back.docSize, doc.docSize);
    EXPECT_EQ(back.background, doc.background);
    ASSERT_EQ(back.layers.size(), 2u);
    EXPECT_TRUE(back.layers[0]->sameAs(*image));
    EXPECT_TRUE(back.layers[1]->sameAs(*text));
}

TEST(DocumentJson, MissingFieldsTakeTheModelsDefaults)
{
    // In a raw string \n stays two characters, which the JSON parser turns into the line break
    // that the expected text below has.
    const Document doc = fromText(R"({"width": 200, "height": 100, "background": null,
        "layers": [{"type": "text", "text": "Hi\nthere"}, {"type": "image", "image": "a.png"}]})");
    EXPECT_FALSE(doc.background);
    ASSERT_EQ(doc.layers.size(), 2u);
    // Unnamed, a text is named after its first line, as the editor names it.
    const TextLayer expectedText(1, QStringLiteral("Hi"), QStringLiteral("Hi\nthere"));
    EXPECT_TRUE(doc.layers[0]->sameAs(expectedText));
    const ImageLayer *image = doc.layers[1]->asImage();
    // Stops the test here, since the lines after it follow the pointer.
    ASSERT_TRUE(image);
    // The description gives no ids, so layers are numbered from 1 in list order: the text is 1,
    // the image 2.
    EXPECT_EQ(image->id, 2);
    EXPECT_EQ(image->adjust, Adjust());
    EXPECT_EQ(image->scale, 1);
    EXPECT_EQ(image->blend, BlendMode::normal);
}

TEST(DocumentJson, BadDescriptionsNameTheProblem)
{
    struct Case {
        // A std::string, because one case is put together at run time: 20001 letters, one more
        // than a text may hold.
        std::string json;
        // Only a part of the expected message, so the wording around it can change.
        const char *message;
    };
    // Layers and shadows count from 1 and the place comes before the field, as in "layer 1, shadow
    // 1". A null is refused for "hue" although "background" accepts it. The range cases go past
    // both ends: width 30000 is above 16384, and height 0 is below 1.
    const Case cases[] = {
        {R"({"height": 10})", "\"width\" and \"height\" are required"},
        {R"({"width": "10", "height": 10})", "\"width\" must be a number"},
        {R"({"width": 10, "height": 10, "background": "red"})", "\"background\" must be a colour"},
        {R"({"width": 10, "height": 10, "layers": {}})", "\"layers\" must be a list"},
        {R"({"width": 10, "height": 10, "layers": [{"type": "shape"}]})", "layer 1: unknown layer type \"shape\""},
        {R"({"width": 10, "height": 10, "layers": [{"type": "text"}]})", "layer 1: \"text\" is missing"},
        {R"({"width": 10, "height": 10, "layers": [{"type": "text", "text": "a", "opacity": true}]})",
         "layer 1: \"opacity\" must be a number"},
        {R"({"width": 10, "height": 10, "layers": [{"type": "text", "text": "a", "align": "middle"}]})",
         "layer 1: \"align\" must be one of"},
        {R"({"width": 10, "height": 10, "layers": [{"type": "text", "text": "a", "shadows": [{"dx": "1"}]}]})",
         "layer 1, shadow 1: \"dx\" must be a number"},
        {R"({"width": 10, "height": 10, "layers": [{"type": "image", "image": "a.png", "adjust": {"hue": null}}]})",
         "layer 1, adjust: \"hue\" must be a number"},
        // Beyond the editor's ranges: the renderer's memory and time grow with these.
        {R"({"width": 30000, "height": 10})", "\"width\" must be from 1 to 16384, not 30000"},
        {R"({"width": 10, "height": 0})", "\"height\" must be from 1 to 16384, not 0"},
        {R"({"width": 10, "height": 10, "layers": [{"type": "image", "image": "a.png", "adjust": {"blur": 5000}}]})",
         "layer 1, adjust: \"blur\" must be from 0 to 30, not 5000"},
        {R"({"width": 10, "height": 10, "layers": [{"type": "image", "image": "a.png", "shadowBlur": 1e6}]})",
         "layer 1: \"shadowBlur\" must be from 0 to 80"},
        {R"({"width": 10, "height": 10, "layers": [{"type": "text", "text": "a"}, {"type": "text", "text": "a", "shadowDx": 1e308}]})",
         "layer 2: \"shadowDx\" must be from -100 to 100"},
        {R"({"width": 10, "height": 10, "layers": [{"type": "text", "text": "a", "shadows": [{"blur": 5000}]}]})",
         "layer 1, shadow 1: \"blur\" must be from 0 to 80, not 5000"},
        {R"({"width": 10, "height": 10, "layers": [{"type": "text", "text": "a", "fontSize": 1e6}]})",
         "layer 1: \"fontSize\" must be from 1 to 600"},
        {R"({"width": 10, "height": 10, "layers": [{"type": "text", "text": "a", "scale": -2147483649}]})",
         "layer 1: \"scale\" must be from 1e-05 to 10000"},
        {R"({"width": 10, "height": 10, "layers": [{"type": "text", "text": "a", "scale": 1e6}]})",
         "layer 1: \"scale\" must be from 1e-05 to 10000"},
        {R"({"width": 10, "height": 10, "layers": [{"type": "text", "text": "a", "y": -1e300}]})",
         "layer 1: \"y\" must be from -1e+07 to 1e+07"},
        {R"({"width": 10, "height": 10, "layers": [{"type": "text", "text": "a", "rotation": 1e300}]})",
         "layer 1: \"rotation\" must be from -1e+06 to 1e+06"},
        {(R"({"width": 10, "height": 10, "layers": [{"type": "text", "text": ")" + std::string(20001, 'a') + R"("}]})"),
         "layer 1: \"text\" holds more than 20000 characters"},
        {R"({"width": 10, "height": 10, "layers": [{"type": "text", "text": "a", "opacity": -0.5}]})",
         "layer 1: \"opacity\" must be from 0 to 1, not -0.5"},
    };
    for (const Case &c : cases) {
        try {
            fromText(c.json.c_str());
            // Reached only when nothing was thrown. The description is cut to 200 characters
            // because of the case with the very long text.
            ADD_FAILURE() << "accepted: " << c.json.substr(0, 200);
        } catch (const DocumentFormatError &error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            // The message must stay on one line, even though it can quote from the description.
            EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
        }
    }
}

TEST(DocumentJson, FilesResolveImagesBesideTheDescription)
{
    QTemporaryDir dir;
    Document doc;
    doc.docSize = QSizeF(4, 3);
    // Alpha 128 makes the byte comparison cover transparency as well as colour.
    doc.layers = {std::make_shared<ImageLayer>(7, solid(4, 3, QColor(0, 0, 255, 128)), QStringLiteral("p"))};
    const QString path = dir.filePath(QStringLiteral("doc.json"));
    // Only the JSON path is given, so these two calls must agree by themselves on where the
    // picture goes.
    writeDocumentFile(doc, path);
    const Document back = readDocumentFile(path);
    ASSERT_EQ(back.layers.size(), 1u);
    EXPECT_EQ(back.layers[0]->asImage()->image.rgbaBytes(), doc.layers[0]->asImage()->image.rgbaBytes());

    QFile broken(dir.filePath(QStringLiteral("broken.json")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{\"width\": 4,");
    // Closing writes out the buffered bytes before the file is opened again by name.
    broken.close();
    EXPECT_THROW(readDocumentFile(broken.fileName()), DocumentFormatError);
}

// Documents store the French key; a key the list does not know reads as normal.
TEST(DocumentJson, BlendKeysReadAndWriteTheFrenchKey)
{
    const Document doc = fromText(R"({"width": 10, "height": 10, "layers": [
        {"type": "image", "image": "a.png", "blend": "Luminosité"},
        {"type": "image", "image": "a.png", "blend": "Pas un mode"}]})");
    ASSERT_EQ(doc.layers.size(), 2u);
    EXPECT_EQ(doc.layers[0]->blend, BlendMode::luminosity);
    // An unknown blend falls back to normal, unlike an unknown "align", which
    // BadDescriptionsNameTheProblem expects to be refused.
    EXPECT_EQ(doc.layers[1]->blend, BlendMode::normal);
    const QJsonObject json = documentToJson(doc, [](const ImageLayer &) { return QStringLiteral("a.png"); });
    EXPECT_EQ(json[QStringLiteral("layers")].toArray()[0].toObject()[QStringLiteral("blend")].toString(),
              QStringLiteral("Luminosité"));
}

TEST(DocumentJson, EachPictureFileIsDecodedOnceAndItsFailuresNameTheLayer)
{
    QTemporaryDir dir;
    QImage pixels(4, 3, Image::kFormat);
    pixels.fill(Qt::green);
    ASSERT_TRUE(pixels.save(dir.filePath("a.png")));
    QFile::copy(QStringLiteral(LUMETRA_TEST_DATA "/hostile/cut_scan_with_eoi.jpg"), dir.filePath("cut.jpg"));
    // Returns the full path. The QFile closes as the lambda ends, so the text is on disk before
    // the reader opens it.
    auto write = [&](const char *name, const QByteArray &text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    // Three spellings of one file: a.png, ./a.png, and a way up and back through the folder's own
    // name. That name is chosen at run time, so it is joined in between the two raw strings.
    const Document doc = readDocumentFile(write("same.json", QByteArray(R"({"width": 4, "height": 3, "layers": [
        {"type": "image", "image": "a.png"}, {"type": "image", "image": "./a.png"},
        {"type": "image", "image": "../)") + QFileInfo(dir.path()).fileName().toUtf8() + R"(/a.png"}]})"));
    ASSERT_EQ(doc.layers.size(), 3u);
    for (const LayerPtr &layer : doc.layers)
        EXPECT_TRUE(layer->asImage()->image.sameAs(doc.layers[0]->asImage()->image));

    try {
        // The sound picture comes first, so the message has to count to layer 2 and not just name
        // the first image.
        readDocumentFile(write("cut.json", R"({"width": 4, "height": 3, "layers": [
            {"type": "image", "image": "a.png"}, {"type": "image", "image": "cut.jpg"}]})"));
        FAIL() << "a damaged picture was accepted";
    } catch (const DocumentFormatError &error) {
        // The colon and space at the end of the expected text show that a reason follows the file
        // name.
        EXPECT_NE(std::string(error.what()).find("layer 2: \"cut.jpg\": "), std::string::npos) << error.what();
    }
}
