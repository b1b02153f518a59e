// Project files as other layered editors write and read them: their groups, operations, vector
// layers and colour chunks read exactly, and what we write composed by the stack alone (as they
// do) looking like our rendering.

#include "ora_fixtures.h"

#include "codecs/image_decoder.h"
#include "files/file_read.h"
#include "project/group_flattening.h"
#include "project/layer_stack.h"
#include "project/project_file.h"
#include "project/zip_reader.h"
#include "render/renderer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace lumetra;
using namespace lumetra::test;

namespace {

using Rgb = std::array<double, 3>;

// A file of 4 × 1 pixels: a grey backdrop under the given stack elements (top first) and solid
// pictures: red on pixels 0–1, blue on 1–2, green on 2–3 (each 2 × 1, placed by x).
QString fourPixelFile(const QTemporaryDir &dir, const QByteArray &above, const char *name = "groups.ora")
{
    ZipEntries entries = oraEntries(above + "<layer name=\"back\" src=\"data/grey.png\"/>", 4, 1);
    entries.push_back({QStringLiteral("data/grey.png"), solidPng(4, 1, QColor(128, 128, 128))});
    entries.push_back({QStringLiteral("data/red.png"), solidPng(2, 1, QColor(255, 0, 0))});
    entries.push_back({QStringLiteral("data/blue.png"), solidPng(2, 1, QColor(0, 0, 255))});
    entries.push_back({QStringLiteral("data/green.png"), solidPng(2, 1, QColor(0, 255, 0))});
    const QString path = dir.filePath(QString::fromLatin1(name));
    writeBytes(path, zipOf(entries));
    return path;
}

Rgb pixel(const Image &image, int x)
{
    const QColor c = image.qimage().pixelColor(x, 0);
    return {double(c.red()), double(c.green()), double(c.blue())};
}

Rgb mix(Rgb a, Rgb b, double t) { return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t}; }
Rgb times(Rgb a, Rgb b) { return {a[0] * b[0] / 255, a[1] * b[1] / 255, a[2] * b[2] / 255}; }

const Rgb grey{128, 128, 128}, red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0};

Image rendered(const Document &doc) { return renderToImage(doc.background, doc.layers, doc.docSize); }

QByteArray entryOf(const QString &path, const QString &name)
{
    return ZipReader(readRegularFile(path, 1 << 30)).read(name, 1 << 30);
}

quint32 crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= uchar(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

quint32 be32(quint32 v) { return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24); }

// A PNG with a gAMA chunk (after IHDR) saying its values are linear light.
QByteArray withLinearGamma(const QByteArray &png)
{
    QByteArray chunk("gAMA");
    const quint32 gamma = be32(100000);
    chunk.append(reinterpret_cast<const char *>(&gamma), 4);
    const quint32 crc = be32(crc32Of(chunk));
    const quint32 length = be32(4);
    QByteArray out = png.left(33); // signature and IHDR
    out.append(reinterpret_cast<const char *>(&length), 4).append(chunk).append(reinterpret_cast<const char *>(&crc), 4);
    return out + png.mid(33);
}

} // namespace

// Each expectation is the OpenRaster stack's formula written out: an isolated group is composed
// alone, then put on what is under it with its own operation and opacity; a pass-through group's
// layers act on what is under the group.
TEST(ProjectInterop, GroupsAreComposedAsTheStackDefines)
{
    struct Case {
        const char *what;
        QByteArray stack;
        std::array<Rgb, 4> expected;
        int groupsMerged;
        size_t layers;
    };
    const Case cases[] = {
        {"isolated group at half opacity in multiply (overlapping children do not show through)",
         "<stack name=\"G\" isolation=\"isolate\" opacity=\"0.5\" composite-op=\"svg:multiply\">"
         "<layer src=\"data/blue.png\" x=\"1\"/><layer src=\"data/red.png\"/></stack>",
         {mix(grey, times(red, grey), 0.5), mix(grey, times(blue, grey), 0.5), mix(grey, times(blue, grey), 0.5), grey},
         1, 2},
        {"a blend inside an isolated group acts on the group's content only",
         "<stack isolation=\"isolate\"><layer src=\"data/blue.png\" x=\"2\" composite-op=\"svg:multiply\"/>"
         "<layer src=\"data/red.png\"/></stack>",
         {red, red, blue, blue}, 1, 2},
        {"destination-out inside an isolated group erases the group, not the backdrop",
         "<stack isolation=\"isolate\"><layer src=\"data/blue.png\" composite-op=\"svg:dst-out\"/>"
         "<layer src=\"data/green.png\" x=\"1\"/></stack>",
         {grey, grey, green, grey}, 1, 2},
        {"a pass-through group's layers blend with what is under it",
         "<stack isolation=\"auto\"><layer src=\"data/red.png\" composite-op=\"svg:multiply\"/></stack>",
         {times(red, grey), times(red, grey), grey, grey}, 0, 2},
        {"nested: an isolated group at half opacity inside an isolated group",
         "<stack isolation=\"isolate\" x=\"1\"><stack isolation=\"isolate\" opacity=\"0.5\">"
         "<layer src=\"data/blue.png\"/></stack><layer src=\"data/red.png\" x=\"-1\"/></stack>",
         {red, mix(red, blue, 0.5), mix(grey, blue, 0.5), grey}, 1, 2},
        {"a hidden group hides everything in it",
         "<stack isolation=\"auto\" visibility=\"hidden\"><layer src=\"data/red.png\"/></stack>"
         "<stack isolation=\"isolate\" visibility=\"hidden\"><layer src=\"data/blue.png\"/></stack>",
         {grey, grey, grey, grey}, 1, 3},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ProjectReadNotes notes;
        const Document doc = readProjectFile(fourPixelFile(dir, c.stack), nullptr, &notes);
        EXPECT_EQ(notes.groupsMerged, c.groupsMerged);
        EXPECT_EQ(doc.layers.size(), c.layers);
        const Image out = rendered(doc);
        for (int x = 0; x < 4; ++x)
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_NEAR(pixel(out, x)[size_t(ch)], c.expected[size_t(x)][size_t(ch)], 1.5) << "pixel " << x;
    }
}

// The merged group keeps the group's name, operation and opacity.
TEST(ProjectInterop, AMergedGroupIsOneLayerNamedAfterTheGroup)
{
    QTemporaryDir dir;
    const Document doc = readProjectFile(fourPixelFile(
        dir, "<stack name=\"Ciel étoilé ✨\" isolation=\"isolate\" opacity=\"0.25\" composite-op=\"svg:screen\">"
             "<layer src=\"data/red.png\"/></stack>"));
    ASSERT_EQ(doc.layers.size(), 2u);
    const Layer &group = *doc.layers[1];
    EXPECT_EQ(group.name, QStringLiteral("Ciel étoilé ✨"));
    EXPECT_EQ(group.blend, BlendMode::screen);
    EXPECT_DOUBLE_EQ(group.opacity, 0.25);
    EXPECT_EQ(group.asImage()->image.size(), QSize(4, 1));
}

// Every standard operation is read as its mode and written back under its own name; another
// writer's own operation draws as normal, is named once, and is written back as it came.
TEST(ProjectInterop, EveryOperationIsReadAndWrittenBackUnderItsName)
{
    QTemporaryDir dir;
    QByteArray layers;
    for (BlendMode mode : allBlendModes())
        layers += "<layer src=\"data/red.png\" composite-op=\"" + compositeOpName(mode).toUtf8() + "\"/>";
    layers += "<layer src=\"data/red.png\" composite-op=\"krita:grain_merge\"/>"
              "<layer src=\"data/red.png\" composite-op=\"krita:grain_merge\"/>";
    ProjectReadNotes notes;
    const Document doc = readProjectFile(fourPixelFile(dir, layers), nullptr, &notes);
    EXPECT_EQ(notes.opsDrawnAsNormal, QStringList{QStringLiteral("krita:grain_merge")});
    ASSERT_EQ(doc.layers.size(), size_t(kBlendModeCount) + 3);
    EXPECT_EQ(doc.layers[1]->blend, BlendMode::normal);
    EXPECT_EQ(doc.layers[1]->otherOp, QStringLiteral("krita:grain_merge"));

    const QString saved = dir.filePath(QStringLiteral("saved.ora"));
    writeProjectFile(doc, saved);
    const LayerStack stack = readLayerStack(entryOf(saved, QStringLiteral("stack.xml")));
    ASSERT_EQ(stack.layers.size(), doc.layers.size());
    EXPECT_EQ(stack.layers[1].compositeOp, QStringLiteral("krita:grain_merge"));
    for (int i = 0; i < kBlendModeCount; ++i) {
        const BlendMode mode = allBlendModes()[size_t(kBlendModeCount - 1 - i)];
        EXPECT_EQ(doc.layers[size_t(i) + 3]->blend, mode);
        EXPECT_EQ(stack.layers[size_t(i) + 3].compositeOp, compositeOpName(mode));
    }
}

// A vector layer is drawn at its place and size; a layer we cannot read is skipped and named, and
// the rest opens.
TEST(ProjectInterop, VectorLayersAreDrawnAndUnreadableOnesSkipped)
{
    ZipEntries entries = oraEntries("<layer name=\"croquis\" src=\"data/paint.kra\"/>"
                                    "<layer name=\"vector\" src=\"data/layer-00.svg\" x=\"1\"/>"
                                    "<layer name=\"back\" src=\"data/grey.png\"/>",
                                    4, 1);
    entries.push_back({QStringLiteral("data/grey.png"), solidPng(4, 1, QColor(128, 128, 128))});
    entries.push_back({QStringLiteral("data/layer-00.svg"),
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2\" height=\"1\">"
                       "<rect x=\"0\" y=\"0\" width=\"2\" height=\"1\" fill=\"#00ff00\"/></svg>"});
    entries.push_back({QStringLiteral("data/paint.kra"), "not a picture we know"});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vector.ora"));
    writeBytes(path, zipOf(entries));
    ProjectReadNotes notes;
    const Document doc = readProjectFile(path, nullptr, &notes);
    EXPECT_EQ(notes.layersSkipped, QStringList{QStringLiteral("croquis")});
    ASSERT_EQ(doc.layers.size(), 2u);
    const Image out = rendered(doc);
    const std::array<Rgb, 4> expected{grey, green, green, grey};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(pixel(out, x), expected[size_t(x)]) << x;
}

// Layer pixels are what the file stores, whatever gamma it announces; an ordinary picture keeps
// its conversion.
TEST(ProjectInterop, LayerPixelsAreReadAsStored)
{
    const QByteArray png = withLinearGamma(solidPng(2, 1, QColor(18, 18, 18)));
    EXPECT_NE(decodeBytes(png).qimage().pixelColor(0, 0).red(), 18);
    ZipEntries entries = oraEntries("<layer src=\"data/dark.png\"/>", 2, 1);
    entries.push_back({QStringLiteral("data/dark.png"), png});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gamma.ora"));
    writeBytes(path, zipOf(entries));
    EXPECT_EQ(readProjectFile(path).layers[0]->asImage()->image.qimage().pixelColor(0, 0).red(), 18);
}

// What another editor shows of our file is its stack composed by the format's rules alone: drop
// shadows under layers in other modes and opacities, a text's shadow, hidden and offset layers.
TEST(ProjectInterop, OurFilesComposedByTheStackLookLikeOurRendering)
{
    Document doc;
    doc.docSize = QSizeF(90, 60);
    doc.background = 0xFFE0D0C0;
    QImage photo(30, 20, QImage::Format_RGBA8888);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            photo.setPixelColor(x, y, QColor(x * 8, 200 - y * 9, 90, 255));
    auto multiply = std::make_shared<ImageLayer>(1, Image(photo), QStringLiteral("Produit"), Adjust{}, 1, 30, 25);
    multiply->blend = BlendMode::multiply;
    multiply->shadowColor = 0xC0102040;
    multiply->shadowBlur = 8;
    auto half = std::make_shared<ImageLayer>(2, Image(photo), QStringLiteral("Moitié"), Adjust{}, 1, 55, 30);
    half->opacity = 0.5;
    half->rotation = 0.3;
    half->shadowColor = 0xFF000000;
    auto hidden = std::make_shared<ImageLayer>(3, Image(photo), QStringLiteral("Caché"), Adjust{}, 1, 45, 30);
    hidden->visible = false;
    hidden->shadowColor = 0xFF000000;
    auto text = std::make_shared<TextLayer>(4, QStringLiteral("Texte"), QStringLiteral("Aé"), 45, 35);
    text->fontSize = 30;
    text->opacity = 0.5;
    text->blend = BlendMode::hue;
    text->color = 0xFF2080F0;
    text->shadowColor = 0xFF000000;
    text->shadowBlur = 4;
    doc.layers = {multiply, half, hidden, text};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ours.ora"));
    writeProjectFile(doc, path);

    const LayerStack stack = readLayerStack(entryOf(path, QStringLiteral("stack.xml")));
    ASSERT_EQ(stack.layers.size(), 1u + 4u + 4u); // background, the layers and their shadows
    QHash<QString, Image> pictures;
    for (const StackLayer &layer : stack.layers)
        pictures.insert(layer.src, decodeBytes(entryOf(path, layer.src)));
    QStringList unknown;
    const QImage theirs = composeStack(stack.layers, QSize(90, 60), pictures, unknown);
    const QImage ours = rendered(doc).qimage();
    int worst = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 90; ++x)
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(int(theirs.constScanLine(y)[x * 4 + c]) - int(ours.constScanLine(y)[x * 4 + c])));
    EXPECT_LE(worst, 3);
    EXPECT_TRUE(unknown.isEmpty());

    // Read back by us, the shadows are the layers' own fields again.
    const Document back = readProjectFile(path);
    ASSERT_EQ(back.layers.size(), 4u);
    EXPECT_EQ(back.layers[0]->shadowColor, multiply->shadowColor);
    EXPECT_EQ(back.layers[3]->shadowColor, text->shadowColor);
}

// A group opened as one layer is written again as the group while the layer keeps its pixels, and
// as a plain layer once they are changed.
TEST(ProjectInterop, SavingWritesTheGroupAgainUntilItsPixelsChange)
{
    QTemporaryDir dir;
    const QString path = fourPixelFile(
        dir, "<stack name=\"G\" isolation=\"isolate\" opacity=\"0.5\" composite-op=\"svg:multiply\">"
             "<layer name=\"b\" src=\"data/blue.png\" x=\"1\"/><layer name=\"r\" src=\"data/red.png\" visibility=\"hidden\"/>"
             "</stack>");
    Document doc = readProjectFile(path);
    doc.layers[1]->name = QStringLiteral("Renommé");
    const QString saved = dir.filePath(QStringLiteral("saved.ora"));
    writeProjectFile(doc, saved);

    const LayerStack stack = readLayerStack(entryOf(saved, QStringLiteral("stack.xml")));
    ASSERT_EQ(stack.layers.size(), 2u);
    const StackLayer &group = stack.layers[1];
    EXPECT_TRUE(group.group);
    EXPECT_EQ(group.name, QStringLiteral("Renommé"));
    EXPECT_EQ(group.compositeOp, QStringLiteral("svg:multiply"));
    EXPECT_DOUBLE_EQ(group.opacity, 0.5);
    ASSERT_EQ(group.children.size(), 2u);
    EXPECT_EQ(group.children[0].name, QStringLiteral("r"));
    EXPECT_FALSE(group.children[0].visible);
    EXPECT_EQ(group.children[1].name, QStringLiteral("b"));
    EXPECT_DOUBLE_EQ(group.children[1].x, 1);

    ProjectReadNotes notes;
    const Document back = readProjectFile(saved, nullptr, &notes);
    EXPECT_EQ(notes.groupsMerged, 1);
    ASSERT_EQ(back.layers.size(), 2u);
    EXPECT_EQ(back.layers[1]->name, QStringLiteral("Renommé"));
    EXPECT_EQ(rendered(back).qimage(), rendered(doc).qimage());

    Document edited = back.copy();
    edited.layers[1]->asImage()->image = Image(Image::newPixels(4, 1));
    writeProjectFile(edited, saved);
    const LayerStack plain = readLayerStack(entryOf(saved, QStringLiteral("stack.xml")));
    ASSERT_EQ(plain.layers.size(), 2u);
    EXPECT_FALSE(plain.layers[1].group);
}
