#include "project/project_file.h"

#include "render/parallel.h"
#include "render/text/text_painter.h"
#include "files/file_read.h"
#include "codecs/image_decoder.h"
#include "project/group_flattening.h"
#include "project/history_entries.h"
#include "project/layer_stack.h"
#include "project/other_pictures.h"
#include "project/own_fields.h"
#include "project/project_limits.h"
#include "project/zip_reader.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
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

// Bytes of a picture entry read before the rest: enough for the header of every format we decode
// (a JPEG's frame header may follow a long EXIF block).
constexpr qint64 kHeaderBytes = 256 * 1024;
// Entries of pictures above this many pixels (or of a size their header does not tell) are
// decoded one at a time; smaller ones together.
constexpr qint64 kDecodedAloneAbovePixels = qint64(4096) * 4096;

// The size a PNG announces in its header, read as it stands (a damaged header still counts);
// invalid for other formats.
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

struct Planned {
    Source source;
    QSize size; // what its header announces; invalid when it does not tell
};

[[noreturn]] void failPicture(const Source &source, const QString &problem)
{
    failProject(QStringLiteral("%1: \"%2\": %3").arg(source.where, source.path, problem));
}

// Each entry is judged by its start before it is inflated whole: what it is, the size its header
// announces (counted against the project's pixel budget) and whether its length fits that size.
// The bytes to inflate, over the whole archive, have a budget of their own.
std::vector<Planned> planPictures(const ZipReader &zip, const std::vector<Source> &sources)
{
    std::vector<Planned> planned;
    qint64 pixels = 0;
    qint64 inflated = 0;
    for (const Source &source : sources) {
        QByteArray start;
        try {
            start = zip.readStart(source.path, kHeaderBytes);
        } catch (const ZipError &error) {
            failProject(QStringLiteral("%1: %2").arg(source.where, QString::fromUtf8(error.what())));
        }
        const qint64 declared = zip.declaredSize(source.path);
        if (declared > kMaxPictureFileBytes)
            failPicture(source, QStringLiteral("declares %1 bytes (at most %2)").arg(declared).arg(kMaxPictureFileBytes));
        QBuffer buffer(&start);
        buffer.open(QIODevice::ReadOnly);
        QImageReader header(&buffer);
        header.setDecideFormatFromContent(true);
        if (!header.canRead())
            failPicture(source, QStringLiteral("not a picture in a known format"));
        const QSize size = pngSize(start).isValid() ? pngSize(start) : header.size();
        if (size.isValid()) {
            if (const std::optional<QString> problem = projectPictureProblem(size))
                failProject(QStringLiteral("%1: %2").arg(source.where, *problem));
            const qint64 area = qint64(size.width()) * size.height();
            pixels += area;
            if (pixels > kMaxProjectPixels)
                failProject(projectPixelsProblem());
            // No format we read spends more than 8 bytes a pixel, whatever its metadata.
            if (declared > area * 8 + kHeaderBytes + 16 * 1024 * 1024)
                failPicture(source, QStringLiteral("holds %1 bytes, far more than a %2 × %3 picture needs")
                                        .arg(declared)
                                        .arg(size.width())
                                        .arg(size.height()));
        }
        inflated += declared;
        if (inflated > kMaxProjectInflatedBytes)
            failProject(QStringLiteral("the layer pictures hold more than %1 bytes together").arg(kMaxProjectInflatedBytes));
        planned.push_back({source, size});
    }
    return planned;
}

Image decodeEntry(const ZipReader &zip, const Source &source)
{
    QByteArray bytes;
    try {
        bytes = zip.read(source.path, kMaxPictureFileBytes);
    } catch (const ZipError &error) {
        failProject(QStringLiteral("%1: %2").arg(source.where, QString::fromUtf8(error.what())));
    }
    try {
        return decodeStoredPixels(bytes);
    } catch (const std::exception &error) {
        failPicture(source, QString::fromUtf8(error.what()));
    }
}

// Every picture the layers name. Each entry is inflated just before it is decoded and let go
// right after; small pictures are decoded in parallel, large ones one after another, so that
// beside the images already decoded at most one large entry and its decoding are in memory.
QHash<QString, Image> decodePictures(const ZipReader &zip, const std::vector<Source> &sources)
{
    const std::vector<Planned> planned = planPictures(zip, sources);
    std::vector<size_t> small, large;
    for (size_t i = 0; i < planned.size(); ++i) {
        const QSize size = planned[i].size;
        (size.isValid() && qint64(size.width()) * size.height() <= kDecodedAloneAbovePixels ? small : large).push_back(i);
    }
    std::vector<Image> images(planned.size());
    std::vector<std::exception_ptr> failures(planned.size());
    std::atomic<size_t> next = 0;
    parallelFor(std::min(int(small.size()), std::max(1, QThread::idealThreadCount())), 1, [&](int begin, int end) {
        for (int w = begin; w < end; ++w)
            for (size_t k = next++; k < small.size(); k = next++) {
                try {
                    images[small[k]] = decodeEntry(zip, planned[small[k]].source);
                } catch (...) {
                    failures[small[k]] = std::current_exception();
                }
            }
    });
    for (const std::exception_ptr &failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    for (const size_t i : large)
        images[i] = decodeEntry(zip, planned[i].source);

    // What the headers announced is what counts first; what was decoded counts in the end.
    qint64 pixels = 0;
    QHash<QString, Image> decoded;
    for (size_t i = 0; i < planned.size(); ++i) {
        pixels += qint64(images[i].width()) * images[i].height();
        decoded.insert(planned[i].source.path, images[i]);
    }
    if (pixels > kMaxProjectPixels)
        failProject(projectPixelsProblem());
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

// The steps are read last, once the document is known good; whatever is wrong with them costs
// the history alone.
void readHistory(const ZipReader &zip, const QHash<QString, Image> &pictures, int layers, ProjectHistoryRead &history)
{
    history.steps = {};
    history.currentIds.clear();
    history.problem.reset();
    if (!history.store)
        return;
    try {
        ReadHistory read = readHistoryEntries(zip, pictures, history.store, layers);
        history.steps = std::move(read.steps);
        history.currentIds = std::move(read.currentIds);
    } catch (const HistoryFormatError &error) {
        history.problem = QString::fromUtf8(error.what());
    } catch (const ZipError &error) {
        history.problem = QString::fromUtf8(error.what());
    } catch (const TileReadError &error) {
        history.problem = QString::fromUtf8(error.what());
    } catch (const std::bad_alloc &) {
        history.problem = QStringLiteral("not enough memory");
    }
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

Document readProject(QByteArray bytes, WorkOrigin *origin, ProjectReadNotes *notesOut, ProjectHistoryRead *history)
{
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
    for (size_t i = 0; i < document.layers.size(); ++i)
        if (TextLayer *text = document.layers[i]->asText()) {
            try {
                text->layoutSize = measureText(*text);
            } catch (const std::bad_alloc &) {
                failProject(QStringLiteral("layer %1: not enough memory to lay out its text").arg(i + 1));
            }
        }
    if (notesOut)
        *notesOut = notes;
    if (history)
        readHistory(zip, pictures, int(document.layers.size()), *history);
    return document;
}

} // namespace

Document readProjectBytes(QByteArray bytes, const QString &name, WorkOrigin *origin, ProjectReadNotes *notes,
                          ProjectHistoryRead *history)
{
    try {
        return readProject(std::move(bytes), origin, notes, history);
    } catch (const ZipError &error) {
        failProject(QStringLiteral("%1: %2").arg(name, QString::fromUtf8(error.what())));
    } catch (const DocumentFormatError &error) {
        failProject(QStringLiteral("%1: %2").arg(name, QString::fromUtf8(error.what())));
    }
}

Document readProjectFile(const QString &path, WorkOrigin *origin, ProjectReadNotes *notes, ProjectHistoryRead *history)
{
    const QString file = QFileInfo(path).fileName();
    QByteArray bytes;
    try {
        bytes = readRegularFile(path, kMaxProjectFileBytes);
    } catch (const FileReadError &error) {
        failProject(QString::fromUtf8(error.what())); // it names the path
    }
    return readProjectBytes(std::move(bytes), file, origin, notes, history);
}

} // namespace lumetra
