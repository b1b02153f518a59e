#include "project/project_file.h"

#include "render/parallel.h"
#include "render/text/text_painter.h"
#include "files/file_read.h"
#include "codecs/image_decoder.h"
#include "project/group_flattening.h"
#include "project/layer_stack.h"
#include "project/other_pictures.h"
#include "project/own_fields.h"
#include "project/project_limits.h"
#include "project/zip_reader.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QThread>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>

namespace lumetra {

namespace {

constexpr qint64 kMaxStackXmlBytes = 16 * 1024 * 1024;

const QString kSourceAttribute = QStringLiteral("source");
const QString kTypeAttribute = QStringLiteral("type");

bool isSafePath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) ||
        (path.size() > 1 && path[1] == QLatin1Char(':')))
        return false;
    return !path.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

// The size a PNG announces in its header, read before anything is decoded; invalid for other
// formats (the decoder checks those itself).
QSize pngSize(const QByteArray &bytes)
{
    if (bytes.size() < 24 || !bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.mid(12, 4) != "IHDR")
        return {};
    const auto be32 = [&](int at) {
        return qint64(uchar(bytes[at])) << 24 | qint64(uchar(bytes[at + 1])) << 16 | qint64(uchar(bytes[at + 2])) << 8 |
               qint64(uchar(bytes[at + 3]));
    };
    return QSize(int(std::min<qint64>(be32(16), INT_MAX)), int(std::min<qint64>(be32(20), INT_MAX)));
}

struct Source {
    QString path;
    QString where; // the first layer that names it
};

// Every picture the layers name, decoded in parallel; the size each announces counts against the
// project's pixel budget before it is decoded.
QHash<QString, Image> decodePictures(const ZipReader &zip, const std::vector<Source> &sources)
{
    std::vector<QByteArray> bytes(sources.size());
    qint64 pixels = 0;
    for (size_t i = 0; i < sources.size(); ++i) {
        try {
            bytes[i] = zip.read(sources[i].path, kMaxPictureFileBytes);
        } catch (const ZipError &error) {
            failProject(QStringLiteral("%1: %2").arg(sources[i].where, QString::fromUtf8(error.what())));
        }
        const QSize size = pngSize(bytes[i]);
        if (size.isValid() && (size.width() > kMaxImageSide || size.height() > kMaxImageSide))
            failProject(QStringLiteral("%1: the picture is too large (%2 × %3; at most %4 × %4)")
                            .arg(sources[i].where)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(kMaxImageSide));
        pixels += size.isValid() ? qint64(size.width()) * size.height() : 0;
        if (pixels > kMaxProjectPixels)
            failProject(QStringLiteral("the layers hold more than %1 pixels together").arg(kMaxProjectPixels));
    }
    std::vector<Image> images(sources.size());
    std::vector<std::exception_ptr> failures(sources.size());
    std::atomic<size_t> next = 0;
    parallelFor(std::min(int(sources.size()), std::max(1, QThread::idealThreadCount())), 1, [&](int begin, int end) {
        for (int w = begin; w < end; ++w)
            for (size_t i = next++; i < sources.size(); i = next++) {
                try {
                    images[i] = decodeStoredPixels(bytes[i]);
                    bytes[i] = QByteArray();
                } catch (...) {
                    failures[i] = std::current_exception();
                }
            }
    });
    QHash<QString, Image> decoded;
    for (size_t i = 0; i < sources.size(); ++i) {
        if (failures[i]) {
            try {
                std::rethrow_exception(failures[i]);
            } catch (const std::exception &error) {
                failProject(QStringLiteral("%1: \"%2\": %3")
                                .arg(sources[i].where, sources[i].path, QString::fromUtf8(error.what())));
            }
        }
        decoded.insert(sources[i].path, images[i]);
    }
    return decoded;
}

bool isOurs(const StackLayer &layer) { return ownAttribute(layer.own, kTypeAttribute).has_value(); }
// Layers we write for other editors only: the background colour and drop shadows.
bool isForOthers(const StackLayer &layer)
{
    const std::optional<QString> role = ownAttribute(layer.own, QStringLiteral("role"));
    return role == QStringLiteral("background") || role == QStringLiteral("shadow");
}

// The picture our reading takes the layer's pixels from: our source when there is one.
QString picturePath(const StackLayer &layer)
{
    return ownAttribute(layer.own, kSourceAttribute).value_or(layer.src);
}

// Our blend mode for a composite operation; one no standard defines is drawn as normal, kept to be
// written back, and named to the user.
void insertBlend(QJsonObject &json, const QString &op, ProjectReadNotes &notes)
{
    const std::optional<BlendMode> mode = blendModeFromCompositeOp(op);
    json.insert(QStringLiteral("blend"), blendKey(mode.value_or(BlendMode::normal)));
    if (!mode) {
        json.insert(QStringLiteral("otherOp"), op);
        if (!notes.opsDrawnAsNormal.contains(op))
            notes.opsDrawnAsNormal.append(op);
    }
}

QJsonObject layerJson(const StackLayer &layer, const QString &where, const QHash<QString, Image> &pictures,
                      ProjectReadNotes &notes)
{
    QJsonObject json;
    const QString picture = picturePath(layer);
    if (isOurs(layer)) {
        json = jsonFromOwnAttributes(layer.own, where);
    } else {
        // Another writer's layer: its picture, unscaled, with its top-left corner at x, y.
        const Image image = pictures.value(picture);
        json.insert(QStringLiteral("type"), QStringLiteral("image"));
        json.insert(QStringLiteral("x"), layer.x + image.width() / 2.0);
        json.insert(QStringLiteral("y"), layer.y + image.height() / 2.0);
    }
    if (json.value(QLatin1String("type")) == QLatin1String("image"))
        json.insert(QStringLiteral("image"), picture);
    json.insert(QStringLiteral("name"), layer.name);
    json.insert(QStringLiteral("opacity"), layer.opacity);
    json.insert(QStringLiteral("visible"), layer.visible);
    insertBlend(json, layer.compositeOp, notes);
    return json;
}

bool isText(const StackLayer &layer) { return ownAttribute(layer.own, kTypeAttribute) == QStringLiteral("text"); }

// Every picture the layers and the layers of their groups name, bottom first: PNG pictures must
// decode, others that cannot be read are left out (their layers are skipped).
QHash<QString, Image> readPictures(const ZipReader &zip, const std::vector<StackLayer> &layers)
{
    std::vector<Source> sources;
    QStringList others;
    QSet<QString> named;
    int index = 0;
    const std::function<void(const std::vector<StackLayer> &)> collect = [&](const std::vector<StackLayer> &list) {
        for (const StackLayer &layer : list) {
            if (layer.group) {
                collect(layer.children);
                continue;
            }
            const QString where = QStringLiteral("layer %1").arg(++index);
            if (isText(layer))
                continue;
            const QString picture = picturePath(layer);
            if (!isSafePath(picture))
                failProject(
                    QStringLiteral("%1: the picture path \"%2\" is not a plain path inside the file").arg(where, picture));
            if (named.contains(picture))
                continue;
            named.insert(picture);
            if (isPngPath(picture))
                sources.push_back({picture, where});
            else
                others.append(picture);
        }
    };
    collect(layers);
    QHash<QString, Image> pictures = decodePictures(zip, sources);
    pictures.insert(readOtherPictures(zip, others));
    return pictures;
}

Document readProject(const QString &path, WorkOrigin *origin, ProjectReadNotes *notesOut)
{
    QByteArray bytes;
    try {
        bytes = readRegularFile(path, kMaxProjectFileBytes);
    } catch (const FileReadError &error) {
        failProject(QString::fromUtf8(error.what()));
    }
    const ZipReader zip(std::move(bytes), kMaxProjectEntries);
    if (zip.contains(QStringLiteral("mimetype")) &&
        zip.read(QStringLiteral("mimetype"), 256).trimmed() != "image/openraster")
        failProject(QStringLiteral("not an OpenRaster file (its mimetype is not image/openraster)"));
    if (!zip.contains(QStringLiteral("stack.xml")))
        failProject(QStringLiteral("not an OpenRaster file (there is no stack.xml)"));
    const LayerStack stack = readLayerStack(zip.read(QStringLiteral("stack.xml"), kMaxStackXmlBytes));
    if (origin)
        *origin = zip.contains(kWorkOriginEntry) ? workOriginFromJson(zip.read(kWorkOriginEntry, kMaxWorkOriginBytes))
                                                 : WorkOrigin{};
    const bool ourFile = ownAttribute(stack.own, QStringLiteral("width")).has_value();

    std::vector<StackLayer> top;
    for (const StackLayer &layer : stack.layers)
        if (!(ourFile && isForOthers(layer)))
            top.push_back(layer);
    ProjectReadNotes notes;
    QHash<QString, Image> pictures = readPictures(zip, top);
    GroupFlattening flat = flattenGroups(std::move(top), QSize(stack.width, stack.height), pictures,
                                         notes.opsDrawnAsNormal);
    notes.groupsMerged = flat.groupsMerged;
    std::vector<const StackLayer *> layers;
    for (const StackLayer &layer : flat.layers) {
        if (!isText(layer) && !pictures.contains(picturePath(layer)))
            notes.layersSkipped.append(layer.name.isEmpty() ? layer.src : layer.name);
        else
            layers.push_back(&layer);
    }

    QJsonObject json = ourFile ? jsonFromOwnAttributes(stack.own, QStringLiteral("the image"))
                               : QJsonObject{{QStringLiteral("width"), stack.width},
                                             {QStringLiteral("height"), stack.height},
                                             {QStringLiteral("background"), QJsonValue()}};
    QJsonArray layerList;
    for (size_t i = 0; i < layers.size(); ++i)
        layerList.append(layerJson(*layers[i], QStringLiteral("layer %1").arg(i + 1), pictures, notes));
    json.insert(QStringLiteral("layers"), layerList);

    Document document = documentFromJson(json, [&](const QString &picture) { return pictures.value(picture); });
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i]->selected)
            document.selectedId = document.layers[i]->id;
        if (ImageLayer *image = document.layers[i]->asImage())
            image->keptGroup = flat.kept.value(layers[i]->src);
    }
    for (const LayerPtr &layer : document.layers)
        if (TextLayer *text = layer->asText())
            text->layoutSize = measureText(*text);
    if (notesOut)
        *notesOut = notes;
    return document;
}

} // namespace

Document readProjectFile(const QString &path, WorkOrigin *origin, ProjectReadNotes *notes)
{
    const QString file = QFileInfo(path).fileName();
    try {
        return readProject(path, origin, notes);
    } catch (const ZipError &error) {
        failProject(QStringLiteral("%1: %2").arg(file, QString::fromUtf8(error.what())));
    } catch (const DocumentFormatError &error) {
        failProject(QStringLiteral("%1: %2").arg(file, QString::fromUtf8(error.what())));
    }
}

} // namespace lumetra
