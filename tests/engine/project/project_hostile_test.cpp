/*
 * Feeds the project reader malformed archives, stacks, pictures and attributes, and checks that
 * each ends in a one-line error that leaves nothing else in the folder. Small builders put a
 * project together in memory and spoil one level of it: the XML, the PNG header or the fields of
 * the zip directory. The bytes then go through a temporary file, as a user's project would. Two
 * more tests guard the other side: the attribute limit must not trip on plain text, and the writer
 * must turn down what the reader would, keeping the file already there.
 */
#include "ora_fixtures.h"
#include "codecs/image_decoder.h"
#include "codecs/image_encoder.h"
#include "project/project_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumetra;
using namespace lumetra::test;

namespace {

// Has to stand on the image element wherever the lumetra: prefix is used, since a prefix without a
// declaration is an XML error of its own and would hide the one being tested.
const QByteArray kOwn = "xmlns:lumetra=\"urn:orvel-lumetra:project:1\"";

// A PNG that announces a size and holds nothing else: refused from its header alone.
QByteArray pngDeclaring(quint32 w, quint32 h)
{
    // Bytes 16 to 19 of a PNG hold the width and 20 to 23 the height, high byte first: 100000
    // becomes 00 01 86 A0. The header's checksum and the pixel data stay those of the 1 × 1
    // picture.
    QByteArray png = solidPng(1, 1, Qt::red);
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(w >> (24 - 8 * i));
        png[20 + i] = char(h >> (24 - 8 * i));
    }
    return png;
}

// The entry's field in the central directory, patched in place.
QByteArray patchCentral(QByteArray zip, const QByteArray &name, int field, quint32 value)
{
    // Each entry of the central directory starts with this signature and has its name 46 bytes
    // further on. The tests patch the checksum at 16, the compressed size at 20 and the full size
    // at 24.
    const QByteArray signature("PK\x01\x02", 4);
    // The value goes in low byte first, 0x12345678 as 78 56 34 12, and the local header in front
    // of the data keeps its old one. The comparison covers the length of name, so an entry that
    // merely begins with it is patched too. If none matches, the archive comes back unchanged.
    for (qsizetype c = zip.indexOf(signature); c >= 0; c = zip.indexOf(signature, c + 1))
        if (zip.mid(c + 46, name.size()) == name)
            for (int i = 0; i < 4; ++i)
                zip[c + field + i] = char(value >> (8 * i));
    return zip;
}

QByteArray stackOnly(const QByteArray &xml)
{
    // No picture goes in, so this suits XML that is turned down before any picture is needed.
    return zipOf({{QStringLiteral("mimetype"), "image/openraster"}, {QStringLiteral("stack.xml"), xml}});
}

QByteArray layer(const QByteArray &attributes) { return "<layer " + attributes + "/>"; }

QByteArray goodFile()
{
    // The starting point of the truncated case and most patched ones: one layer whose picture
    // fills the 8 × 6 document. Patches work on a copy, so the cases do not affect each other.
    ZipEntries entries = oraEntries(layer("src=\"data/a.png\" name=\"a\""));
    entries.push_back({QStringLiteral("data/a.png"), solidPng(8, 6, Qt::blue)});
    return zipOf(entries);
}

QByteArray withPicture(const QByteArray &layers, const QByteArray &png, const QByteArray &imageAttributes = {})
{
    // The picture is stored as data/a.png whatever the layers name, so a layer with another path
    // finds nothing there.
    ZipEntries entries = oraEntries(layers, 8, 6, imageAttributes);
    entries.push_back({QStringLiteral("data/a.png"), png});
    return zipOf(entries);
}

QByteArray manyLayers(int count)
{
    // All layers name the same small picture, so even 100000 of them cost little more than their
    // XML.
    QByteArray layers;
    for (int i = 0; i < count; ++i)
        layers += layer("src=\"data/a.png\"");
    return withPicture(layers, solidPng(2, 2, Qt::red));
}

QByteArray nested(int depth)
{
    // These stacks go inside the one oraEntries already puts round the layers, so nested(100)
    // places its layer 101 stacks deep.
    return withPicture(QByteArray("<stack>").repeated(depth) + layer("src=\"data/a.png\"") +
                           QByteArray("</stack>").repeated(depth),
                       solidPng(2, 2, Qt::red));
}

// A layer picture of head followed by 64 MiB of zeros, deflated to about 64 KB.
QByteArray bomb(const QByteArray &head)
{
    // The head decides how far the reader gets. Without one the data starts with zeros and is no
    // known picture; with the 33 bytes of a PNG signature and header it announces a size that the
    // zeros far exceed.
    ZipEntries entries = oraEntries(layer("src=\"data/a.png\""));
    entries.push_back({QStringLiteral("data/a.png"), head + QByteArray(64 << 20, '\0')});
    return zipOf(entries);
}

QByteArray manyAttributes(int count, const QByteArray &prefix = {})
{
    // The names a0, a1 and so on differ because XML allows a name once in an element. Each
    // attribute brings its own leading space, so the result can follow another one directly. With
    // src, manyAttributes(256) makes 257, one over the limit.
    QByteArray attributes;
    for (int i = 0; i < count; ++i)
        attributes += " " + prefix + "a" + QByteArray::number(i) + "=\"1\"";
    return attributes;
}

QByteArray ours(const QByteArray &attribute, const QByteArray &type = "image")
{
    // The image element gets the namespace and a size matching the 8 × 6 stack, so what is left to
    // object to is the type or the attribute passed in.
    return withPicture(layer("src=\"data/a.png\" lumetra:type=\"" + type + "\" " + attribute), solidPng(8, 6, Qt::red),
                       kOwn + " lumetra:width=\"8\" lumetra:height=\"6\"");
}

} // namespace

TEST(ProjectHostile, EveryHostileFileIsRefusedInOneLineAndWritesNothing)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        // A part of the message, enough to tell the intended check from another one that happens
        // to stop the file earlier.
        const char *expected;
    };
    const QByteArray good = goodFile();
    // In the patched cases the number picks the check. A full size of 50 is less than the PNG
    // holds, so its data runs over. 0x40000000 is 1 GiB, more than so few compressed bytes can
    // expand to. 0x7FFFFFF0 is the 2147483632 of the message, and 0xFFFFFFFF is the zip64 mark for
    // a size kept elsewhere. The scale of -2147483649 is one below the smallest 32-bit int.
    const Case cases[] = {
        {"not a zip", "PNG? no, just text", "not a zip archive"},
        {"empty", "", "not a zip archive"},
        {"truncated", good.left(good.size() / 2), "not a zip archive"},
        {"entry running past the end", patchCentral(good, "data/a.png", 20, 0x00FFFFFF), "cut short"},
        {"no stack", zipOf({{QStringLiteral("mimetype"), "image/openraster"}}), "no stack.xml"},
        {"other mimetype", zipOf({{QStringLiteral("mimetype"), "application/zip"}}), "mimetype"},
        {"layer of 100 000 × 100 000", withPicture(layer("src=\"data/a.png\""), pngDeclaring(100000, 100000)),
         "too large (100000 × 100000"},
        {"100 000 layers", manyLayers(100000), "more than 4000 layers"},
        {"entities", stackOnly("<?xml version='1.0'?><!DOCTYPE image [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                     "<image w='4' h='4'><stack><layer name='&b;' src='data/a.png'/></stack></image>"),
         "declares a document type"},
        {"not XML", stackOnly("<image w='4' h='4'><stack><layer"), "not valid XML"},
        {"stacks 100 deep", nested(100), "nests stacks more than 32 deep"},
        {"257 attributes on a layer", withPicture(layer("src=\"data/a.png\"" + manyAttributes(256)), solidPng(2, 2, Qt::red)),
         "an element of stack.xml has more than 256 attributes"},
        {"50 000 attributes of ours on the image",
         withPicture(layer("src=\"data/a.png\""), solidPng(2, 2, Qt::red), kOwn + manyAttributes(50000, "lumetra:")),
         "more than 256 attributes"},
        // Elements that are neither layers nor stacks (empty stacks are groups, counted as layers).
        {"70 000 elements", withPicture(QByteArray("<text/>").repeated(70000) + layer("src=\"data/a.png\""), solidPng(2, 2, Qt::red)),
         "stack.xml has more than 64000 elements"},
        {"parent path", withPicture(layer("src=\"../a.png\""), solidPng(2, 2, Qt::red)), "not a plain path"},
        {"absolute path", withPicture(layer("src=\"/etc/passwd\""), solidPng(2, 2, Qt::red)), "not a plain path"},
        {"drive path", withPicture(layer("src=\"C:/a.png\""), solidPng(2, 2, Qt::red)), "not a plain path"},
        {"missing picture", withPicture(layer("src=\"data/gone.png\""), solidPng(2, 2, Qt::red)),
         "\"data/gone.png\" is missing"},
        {"picture not a picture", withPicture(layer("src=\"data/a.png\""), "not a png"), "layer 1: \"data/a.png\""},
        {"huge declared stack", patchCentral(good, "stack.xml", 24, 0x7FFFFFF0), "declares 2147483632 bytes"},
        {"deflate bomb claim", patchCentral(good, "data/a.png", 24, 0x40000000), "declares more bytes than it can hold"},
        // Judged by their start before they are inflated: the damaged checksum of the whole is never reached.
        {"zeros inflating to 64 MiB", patchCentral(bomb(QByteArray()), "data/a.png", 16, 0x12345678),
         "layer 1: \"data/a.png\": not a picture in a known format"},
        {"a 1 × 1 PNG inflating to 64 MiB", patchCentral(bomb(pngDeclaring(1, 1).left(33)), "data/a.png", 16, 0x12345678),
         "far more than a 1 × 1 picture needs"},
        {"wrong size", patchCentral(good, "data/a.png", 24, 50), "holds more than the size it declares"},
        {"zip64 sizes", patchCentral(good, "data/a.png", 24, 0xFFFFFFFF), "zip64"},
        {"damaged checksum", patchCentral(good, "data/a.png", 16, 0x12345678), "checksum"},
        {"number of the wrong type", ours("lumetra:scale=\"big\""), "\"scale\" must be a number"},
        {"not a number", ours("lumetra:rotation=\"nan\""), "\"rotation\" must be a number"},
        {"boolean of the wrong type", ours("lumetra:flipH=\"yes\""), "\"flipH\" must be true or false"},
        {"colour of the wrong type", ours("lumetra:shadowColor=\"red\""), "\"shadowColor\" must be a colour"},
        {"out of range", ours("lumetra:adjust-blur=\"1e9\""), "\"blur\" must be from 0 to 30"},
        {"shadow list", ours("lumetra:text=\"a\" lumetra:shadows=\"#FF000000 1 2\"", "text"),
         "a shadow must be"},
        {"document size", withPicture(layer("src=\"data/a.png\""), solidPng(2, 2, Qt::red),
                                      kOwn + " lumetra:width=\"30000\" lumetra:height=\"6\""),
         "\"width\" must be from 1 to 16384"},
        {"unknown layer type", ours({}, "shape"), "unknown layer type \"shape\""},
        {"scale past int", ours("lumetra:text=\"A\" lumetra:scale=\"-2147483649\"", "text"), "\"scale\" must be from"},
        {"a million characters", ours("lumetra:text=\"" + QByteArray(1000000, 'a') + "\"", "text"),
         "\"text\" holds more than 20000 characters"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("hostile.ora"));
        writeBytes(path, c.bytes);
        // Only ProjectFormatError counts as a proper refusal; an exception of another type ends
        // the test as a failure.
        try {
            readProjectFile(path);
            ADD_FAILURE() << "read without an error";
        } catch (const ProjectFormatError &error) {
            const std::string message = error.what();
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
            // Searching backwards from position 0 can match only at the very start, so the message
            // must open with the bare file name, without its folder.
            EXPECT_EQ(message.rfind("hostile.ora: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
        // The input must be the only entry, so a temporary or half unpacked file left beside it
        // would show.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  QStringList{QStringLiteral("hostile.ora")});
    }
}

// Only attributes count: signs inside values, comments and character data do not.
TEST(ProjectHostile, EqualsSignsThatAreNoAttributesDoNotCount)
{
    const QByteArray equals(1000, '=');
    // The real counts stay within 256: w, h and 200 more make 202 on the image, and src, name and
    // 250 more make 252 on the layer. Counting signs instead would give 1252 on the layer, as its
    // name alone is 1000 of them.
    const QByteArray xml = "<?xml version='1.0'?><?note " + equals + "?><!-- " + equals + " --><image w='8' h='6'" +
                           manyAttributes(200) + "><stack><layer src='data/a.png' name='" + equals + "'" +
                           manyAttributes(250) + "/></stack></image>";
    ZipEntries entries{{QStringLiteral("mimetype"), "image/openraster"}, {QStringLiteral("stack.xml"), xml},
                       {QStringLiteral("data/a.png"), solidPng(8, 6, Qt::blue)}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("equals.ora"));
    writeBytes(path, zipOf(entries));
    const Document document = readProjectFile(path);
    ASSERT_EQ(document.layers.size(), 1u);
    EXPECT_EQ(document.layers.front()->name, QString::fromLatin1(equals));
}

// What the reader refuses is never written: a saved project always opens again.
TEST(ProjectHostile, TheWriterRefusesWhatTheReaderWouldAndLeavesTheFileThere)
{
    struct Case {
        const char *what;
        Document document;
        const char *expected;
    };
    // The first layer is in order and the second has the size under test, so a message must say
    // layer 2, counting from 1.
    const auto withImage = [](int w, int h) {
        Document document;
        document.docSize = QSizeF(64, 64);
        document.layers.push_back(std::make_shared<ImageLayer>(1, Image(Image::newPixels(8, 8)), QStringLiteral("a")));
        document.layers.push_back(std::make_shared<ImageLayer>(2, Image(Image::newPixels(w, h)), QStringLiteral("b")));
        return document;
    };
    Document many;
    many.docSize = QSizeF(4, 4);
    // Saving adds the background as a stack layer of its own, so 3999 layers already make the 4000
    // that the reader accepts, and this document is one over.
    for (int i = 0; i < 4000; ++i)
        many.layers.push_back(std::make_shared<TextLayer>(i + 1, QStringLiteral("t"), QStringLiteral("t")));
    Document scaled = withImage(8, 8);
    scaled.layers.back()->scale = 2e4; // a document resized up many times over
    // A picture of 20000 × 60 has just 1.2 million pixels, so the last two cases turn on the
    // length of one side, not on area.
    const Case cases[] = {
        {"4000 layers", many, "at most 3999 layers"},
        {"a scale past the reader's range", scaled, "layer 2: \"scale\" must be from 1e-05 to 10000"},
        {"a layer 20000 wide", withImage(20000, 60), "layer 2: the picture is too large (20000 × 60; at most 16384"},
        {"a layer 20000 tall", withImage(60, 20000), "layer 2: the picture is too large (60 × 20000"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.ora"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Put back before each case, so the check below cannot pass or fail on what an earlier
        // case left.
        writeBytes(path, "previous");
        try {
            writeProjectFile(c.document, path);
            ADD_FAILURE() << "written without an error";
        } catch (const WriteError &error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
        }
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // A writer that emptied or replaced the file before judging the document would be caught
        // here.
        EXPECT_EQ(kept.readAll(), "previous");
    }
    // The largest side both accept still goes through.
    writeProjectFile(withImage(kMaxImageSide, 2), path);
    // The limit itself is allowed on both sides: the writer takes it and the reader gives both
    // layers back.
    EXPECT_EQ(readProjectFile(path).layers.size(), 2u);
}
