#include "project/project_file.h"

#include "render/parallel.h"
#include "render/render_error.h"
#include "render/renderer.h"
#include "files/atomic_write.h"
#include "files/document_json.h"
#include "codecs/image_encoder.h"
#include "project/history_entries.h"
#include "project/project_limits.h"
#include "project/project_plan.h"
#include "project/project_preview.h"
#include "project/project_png.h"
#include "project/zip_writer.h"

#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <exception>
#include <mutex>

namespace lumetra {

namespace {

constexpr int kThumbnailSide = 256;

// Runs every task on one worker per core, each taking the next task when it is free (their sizes
// differ widely), and throws the first failure once all have ended.
void runAll(std::vector<std::function<void()>> &tasks, WorkProgress *progress)
{
    std::vector<std::exception_ptr> failures(tasks.size());
    std::atomic<size_t> next = 0;
    const int workers = std::min(int(tasks.size()), std::max(1, QThread::idealThreadCount()));
    parallelFor(workers, 1, [&](int begin, int end) {
        for (int w = begin; w < end; ++w)
            for (size_t i = next++; i < tasks.size(); i = next++) {
                try {
                    tasks[i]();
                    if (progress)
                        progress->advance(1);
                } catch (...) {
                    failures[i] = std::current_exception();
                }
            }
    });
    for (const std::exception_ptr &failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

// Refuses what readProjectFile would refuse, before anything is written.
void checkLimits(const Document &document)
{
    if (document.layers.size() >= size_t(kMaxProjectLayers))
        throw WriteError(QStringLiteral("a project file holds at most %1 layers").arg(kMaxProjectLayers - 1).toStdString());
    qint64 pixels = 0;
    for (size_t i = 0; i < document.layers.size(); ++i)
        if (const ImageLayer *image = document.layers[i]->asImage()) {
            if (const std::optional<QString> problem = projectPictureProblem(image->image.size()))
                throw WriteError(QStringLiteral("layer %1: %2").arg(i + 1).arg(*problem).toStdString());
            pixels += qint64(image->image.width()) * image->image.height();
        }
    if (pixels > kMaxProjectPixels)
        throw WriteError(projectPixelsProblem().toStdString());
    // Every field within what the reader takes: the reader itself is asked, on the fields alone.
    const Image stand(Image::newPixels(1, 1));
    try {
        documentFromJson(documentToJson(document, [](const ImageLayer &) { return QStringLiteral("picture"); }),
                         [&](const QString &) { return stand; });
    } catch (const DocumentFormatError &error) {
        throw WriteError(error.what());
    }
}

// The steps, within their share of the layers' bytes; steps may take tiles from the layers' own
// pictures, each layer's pixels being the entry its "source:" job writes.
void addHistory(ZipWriter &zip, const Document &document, const ProjectPlan &plan, const ProjectHistory &history,
                ProjectWriteStats &stats)
{
    QHash<QString, QString> pathByKey;
    for (const PictureJob &job : plan.pictures)
        pathByKey.insert(job.key, job.path);
    std::vector<LayerPicture> layers(document.layers.size());
    for (size_t i = 0; i < document.layers.size(); ++i)
        if (const ImageLayer *image = document.layers[i]->asImage())
            layers[i] = {pathByKey.value(QStringLiteral("source:%1").arg(image->image.qimage().cacheKey())), image->image};
    const HistoryEntries entries = writeHistoryEntries(history.steps, document, layers,
                                                       stats.layerBytes * history.percentOfLayers / 100);
    if (entries.steps.isNull())
        return;
    zip.add(kHistoryStepsEntry, entries.steps, ZipWriter::Method::deflate);
    zip.add(kHistoryTilesEntry, entries.tiles, ZipWriter::Method::stored);
    stats.undoStepsKept = entries.undoKept;
    stats.redoStepsKept = entries.redoKept;
    stats.historyBytes = entries.steps.size() + entries.tiles.size();
}

} // namespace

bool isProjectPath(const QString &path) { return path.endsWith(QLatin1String(".ora"), Qt::CaseInsensitive); }

ProjectWriteStats writeProjectFile(const Document &document, const QString &path, ProjectEncodeCache *cache,
                                   MergedPicture mergedSize, const WorkOrigin *origin, const ProjectHistory *history,
                                   const std::atomic<bool> *stop, WorkProgress *progress)
{
    checkLimits(document);
    ProjectPlan plan = planProject(document);
    std::vector<ProjectEncodeCache::Picture> pictures(plan.pictures.size());
    ProjectWriteStats stats;
    std::mutex statsMutex;
    QByteArray merged, thumbnail;

    std::vector<std::function<void()>> tasks;
    // The merged picture first: the largest single task, started while the layers share the rest.
    tasks.push_back([&] {
        if (mergedSize == MergedPicture::preview) {
            thumbnail = merged = encodeProjectPng(renderPreview(document, kThumbnailSide), kProjectPngLevel, stop);
            return;
        }
        const Image render = renderToImage(document.background, document.layers, document.docSize);
        if (progress)
            progress->advance(1);
        merged = encodeProjectPng(render, kProjectPngLevel, stop);
        thumbnail = encodeProjectPng(Image(render.qimage().scaled(
            QSize(kThumbnailSide, kThumbnailSide).boundedTo(render.size()), Qt::KeepAspectRatio,
            Qt::SmoothTransformation)));
    });
    for (size_t i = 0; i < plan.pictures.size(); ++i)
        tasks.push_back([&, i] {
            const PictureJob &job = plan.pictures[i];
            if (cache)
                if (auto found = cache->find(job.key)) {
                    pictures[i] = *found;
                    const std::lock_guard lock(statsMutex);
                    ++stats.layersReused;
                    return;
                }
            const LayerView view = job.picture();
            pictures[i] = {encodeProjectPng(view.image, kProjectPngLevel, stop), view.offset};
            if (cache)
                cache->store(job.key, pictures[i]);
            const std::lock_guard lock(statsMutex);
            ++stats.layersEncoded;
        });
    // One step per picture encoded, one for the full rendering before its encoding, one for the
    // history, one for the archive written.
    if (progress)
        progress->setTotal(qint64(tasks.size()) + (mergedSize == MergedPicture::full ? 1 : 0) + (history ? 1 : 0) +
                           1);
    runAll(tasks, progress);

    for (size_t i = 0; i < plan.pictures.size(); ++i)
        if (const int placed = plan.pictures[i].placesLayer; placed >= 0) {
            plan.stack.layers[size_t(placed)].x = pictures[i].offset.x();
            plan.stack.layers[size_t(placed)].y = pictures[i].offset.y();
        }

    ZipWriter zip;
    // First and stored, so the type can be read at a fixed offset.
    zip.add(QStringLiteral("mimetype"), QByteArrayLiteral("image/openraster"), ZipWriter::Method::stored);
    zip.add(QStringLiteral("stack.xml"), writeLayerStack(plan.stack), ZipWriter::Method::deflate);
    QSet<QString> written;
    for (size_t i = 0; i < plan.pictures.size(); ++i) {
        // The same picture may serve two layers; the archive holds it once.
        if (written.contains(plan.pictures[i].path))
            continue;
        written.insert(plan.pictures[i].path);
        zip.add(plan.pictures[i].path, pictures[i].png, ZipWriter::Method::stored);
        stats.layerBytes += pictures[i].png.size();
    }
    zip.add(QStringLiteral("Thumbnails/thumbnail.png"), thumbnail, ZipWriter::Method::stored);
    zip.add(QStringLiteral("mergedimage.png"), merged, ZipWriter::Method::stored);
    if (origin)
        zip.add(kWorkOriginEntry, workOriginJson(*origin), ZipWriter::Method::deflate);
    if (history) {
        addHistory(zip, document, plan, *history, stats);
        if (progress)
            progress->advance(1);
    }
    if (stop && stop->load())
        throw WriteError("the write was called off");
    writeFileAtomically(path, zip.finish());
    if (progress)
        progress->advance(1);
    return stats;
}

} // namespace lumetra
