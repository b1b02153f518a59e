#include "ora_fixtures.h"
#include "project/project_file.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumetra;
using namespace lumetra::test;

namespace {

QByteArray sixteenBitPng()
{
    QImage image(4, 3, QImage::Format_RGBA64);
    image.fill(QColor::fromRgba64(0x1111, 0x8080, 0xFFFF, 0xFFFF));
    return pngOf(image);
}

QByteArray palettePng()
{
    QImage image(2, 2, QImage::Format_Indexed8);
    image.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0)});
    image.fill(1);
    image.setPixel(0, 0, 0);
    return pngOf(image);
}

} // namespace

// What other writers produce: no merged image or thumbnail, the top layer first, nested stacks,
// hidden layers as a visibility or as opacity 0, composite operations no standard defines,
// pictures of other depths and colour types.
TEST(ProjectLenient, OtherWritersFilesOpenAsTheyShowThere)
{
    ZipEntries entries = oraEntries("<layer name=\"top\" src=\"data/16.png\" x=\"2\" y=\"1\" composite-op=\"svg:hue\"/>"
                                    "<stack x=\"1\" y=\"2\" opacity=\"0.5\">"
                                    "  <layer name=\"inner\" src=\"data/p.png\" x=\"3\" opacity=\"0.8\""
                                    "         composite-op=\"svg:multiply\"/>"
                                    "</stack>"
                                    "<layer name=\"hidden\" src=\"data/p.png\" visibility=\"hidden\"/>"
                                    "<layer name=\"ghost\" src=\"data/p.png\" opacity=\"0\" composite-op=\"foo:bar\"/>"
                                    "<layer name=\"odd\" src=\"data/p.png\" opacity=\"7\" x=\"zz\"/>",
                                    10, 7);
    entries.push_back({QStringLiteral("data/16.png"), sixteenBitPng()});
    entries.push_back({QStringLiteral("data/p.png"), palettePng()});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.ora"));
    writeBytes(path, zipOf(entries, ZipWriter::Method::stored));

    const Document doc = readProjectFile(path);
    EXPECT_EQ(doc.docSize, QSizeF(10, 7));
    EXPECT_FALSE(doc.background.has_value());
    ASSERT_EQ(doc.layers.size(), 5u);
    struct Expected {
        const char *name;
        double x, y, opacity;
        bool visible;
        BlendMode blend;
    };
    const Expected expected[] = {
        {"odd", 1, 1, 1, true, BlendMode::normal},             // malformed standard values take defaults
        {"ghost", 1, 1, 0, true, BlendMode::normal},           // another writer's operation: normal
        {"hidden", 1, 1, 1, false, BlendMode::normal},
        {"", 5, 3.5, 0.5, true, BlendMode::normal}, // the group, one layer over the whole canvas
        {"top", 2 + 2, 1 + 1.5, 1, true, BlendMode::hue},
    };
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].name);
        const Layer &layer = *doc.layers[i];
        EXPECT_EQ(layer.name, QLatin1String(expected[i].name));
        EXPECT_DOUBLE_EQ(layer.x, expected[i].x);
        EXPECT_DOUBLE_EQ(layer.y, expected[i].y);
        EXPECT_DOUBLE_EQ(layer.opacity, expected[i].opacity);
        EXPECT_EQ(layer.visible, expected[i].visible);
        EXPECT_EQ(layer.blend, expected[i].blend);
        EXPECT_EQ(layer.id, int(i) + 1);
    }
    const QImage sixteen = doc.layers[4]->asImage()->image.qimage();
    ASSERT_EQ(sixteen.size(), QSize(4, 3));
    EXPECT_EQ(sixteen.pixel(3, 2), qRgba(0x11, 0x80, 0xFF, 0xFF));
    // The group's picture holds its layer at the offsets of both (multiply over nothing is the layer).
    const QImage group = doc.layers[3]->asImage()->image.qimage();
    ASSERT_EQ(group.size(), QSize(10, 7));
    EXPECT_EQ(group.pixel(4, 2), qPremultiply(qRgba(255, 0, 0, 204))); // the layer's own opacity, 0.8
    EXPECT_EQ(group.pixel(5, 3), qPremultiply(qRgba(0, 255, 0, 204)));
    EXPECT_EQ(qAlpha(group.pixel(3, 2)), 0);
    EXPECT_EQ(doc.layers[1]->otherOp, QStringLiteral("foo:bar"));
}
