/*
 * Turns one byte string into a run of one reader and, except for a bare picture, carries the
 * result on through text measuring and drawing. The first byte selects the reader; the rest goes
 * to it directly or is first packed into a small well-formed zip, so that mutations reach the
 * inner parser instead of failing at the container. Standard exceptions end the run quietly, while
 * a crash or any other exception escapes to the caller. Between runs only the encoded sample PNG
 * is kept.
 */
#include "fuzz/fuzz_target.h"

#include "codecs/image_decoder.h"
#include "files/document_json.h"
#include "project/history_entries.h"
#include "project/project_file.h"
#include "project/zip_writer.h"
#include "render/renderer.h"
#include "render/text/text_painter.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <exception>

namespace lumetra::fuzz {

namespace {

// Encoded on the first call and shared afterwards; its 3 by 2 pixels match the image size written
// in projectWithHistory.
const QByteArray &smallPng()
{
    static const QByteArray png = [] {
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    return png;
}

// The XML under test has to name data/a.png for a layer to find its picture.
QByteArray projectAround(const QByteArray &stackXml)
{
    ZipWriter zip;
    zip.add(QStringLiteral("mimetype"), QByteArrayLiteral("image/openraster"), ZipWriter::Method::stored);
    zip.add(QStringLiteral("stack.xml"), stackXml, ZipWriter::Method::deflate);
    zip.add(QStringLiteral("data/a.png"), smallPng(), ZipWriter::Method::stored);
    return zip.finish().join();
}

// A project of one picture with the history entries given.
QByteArray projectWithHistory(const QByteArray &input)
{
    // The first zero byte divides the input: "AB\0CD" gives steps "AB" and tiles "CD", and later
    // zeros stay in the tiles. Without one, everything is steps and no tiles entry is added.
    const qsizetype split = input.indexOf('\0');
    ZipWriter zip;
    zip.add(QStringLiteral("mimetype"), QByteArrayLiteral("image/openraster"), ZipWriter::Method::stored);
    zip.add(QStringLiteral("stack.xml"),
            QByteArrayLiteral("<image w=\"3\" h=\"2\"><stack><layer src=\"data/a.png\"/></stack></image>"),
            ZipWriter::Method::deflate);
    zip.add(QStringLiteral("data/a.png"), smallPng(), ZipWriter::Method::stored);
    zip.add(kHistoryStepsEntry, split < 0 ? input : input.left(split), ZipWriter::Method::deflate);
    if (split >= 0)
        zip.add(kHistoryTilesEntry, input.mid(split + 1), ZipWriter::Method::stored);
    return zip.finish().join();
}

// What opening does with a document once it is read: measure its texts and draw it, here small.
void use(Document document)
{
    // Sizes are measured before painting, so that layoutSize is fresh when the layers are drawn.
    for (const LayerPtr &layer : document.layers)
        if (TextLayer *text = layer->asText())
            text->layoutSize = measureText(*text);
    QImage surface(48, 32, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::transparent);
    QPainter p(&surface);
    // Each axis is scaled by itself to fill the surface: a 3 by 2 document is enlarged 16 times
    // both ways.
    p.scale(surface.width() / document.docSize.width(), surface.height() / document.docSize.height());
    paintDocument(p, document.background, document.layers, document.docSize);
}

// What undo does with the steps read: every picture rebuilt, every step drawn.
void useHistory(const ProjectHistoryRead &history)
{
    for (const std::vector<KeptStep> *steps : {&history.steps.undo, &history.steps.redo})
        for (const KeptStep &step : *steps) {
            // The steps are const, so the flattened pictures go into a copy.
            Document doc = step.doc.copy();
            // Images pair with layers by index; an empty entry leaves its layer as it is, and a
            // filled one must belong to an image layer.
            for (size_t i = 0; i < step.images.size(); ++i)
                if (step.images[i])
                    doc.layers[i]->asImage()->image = step.images[i]->flat();
            use(std::move(doc));
        }
}

} // namespace

void readOne(const uint8_t *data, size_t size)
{
    // Without a first byte there is no reader to pick, and data[0] would be out of bounds.
    if (size == 0)
        return;
    // The remainder makes every byte value valid: 7 % 5 is 2, the description reader.
    const auto reader = Reader(data[0] % kReaders);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    try {
        switch (reader) {
        case Reader::project:
            use(readProjectBytes(bytes, QStringLiteral("fuzz.ora")));
            break;
        case Reader::layerStack:
            use(readProjectBytes(projectAround(bytes), QStringLiteral("fuzz.ora")));
            break;
        case Reader::description: {
            const QJsonDocument json = QJsonDocument::fromJson(bytes);
            // Malformed JSON yields a null document rather than an exception, so it leaves here,
            // as do arrays.
            if (!json.isObject())
                return;
            const Image stand = decodeBytes(smallPng());
            // Whatever picture name the description gives, the callback answers with the same
            // decoded image.
            use(documentFromJson(json.object(), [&](const QString &) { return stand; }));
            break;
        }
        case Reader::picture:
            decodeBytes(bytes);
            break;
        case Reader::history: {
            ProjectHistoryRead history{std::make_shared<TileStore>(0), {}, {}, {}};
            // The read fills history through the pointer, so useHistory has to come after it; a
            // refused project skips both drawings.
            use(readProjectBytes(projectWithHistory(bytes), QStringLiteral("fuzz.ora"), nullptr, nullptr, &history));
            useHistory(history);
            break;
        }
        }
    } catch (const std::exception &) {
        // a refusal: what every hostile input should get
    }
}

} // namespace lumetra::fuzz
