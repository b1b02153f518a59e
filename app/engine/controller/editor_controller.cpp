#include "controller/editor_controller.h"

#include "files/layered_work.h"
#include "support/when_finished.h"

#include <QPromise>
#include <unordered_map>

namespace lumetra {

EditorController::EditorController(QObject *parent, qint64 historyBudget)
    : QObject(parent), m_history(historyBudget)
{
}

void EditorController::notify(Changes what)
{
    if (what.testFlag(Change::document))
        m_textMeasures.refresh(doc.layers);
    m_history.compact(); // pictures the document has just let go of are tiled in the background
    emit changed(what);
}

void EditorController::checkpoint(StepName name)
{
    settleFloating();
    m_history.record(doc.copy(), std::move(name));
    modified = true;
}

void EditorController::undo()
{
    if (m_floating && !settleFloating())
        return; // only put back: that was the step to take back
    step([this] { return m_history.undo(doc.copy()); });
}

void EditorController::redo()
{
    settleFloating();
    step([this] { return m_history.redo(doc.copy()); });
}

void EditorController::travel(int steps)
{
    if (steps < 0)
        step([this, steps] { return m_history.undo(doc.copy(), size_t(-steps)); });
    else if (steps > 0)
        step([this, steps] { return m_history.redo(doc.copy(), size_t(steps)); });
}

void EditorController::step(const std::function<std::optional<Document>()> &take)
{
    std::optional<Document> restored;
    try {
        restored = take();
    } catch (const std::exception &error) {
        // A step whose tiles cannot be read back (its spill file failed) or rebuilt (no memory):
        // the document and both stacks stay as they were, and the caller tells the user.
        throw HistoryStepError(error.what());
    }
    if (restored) {
        doc = std::move(*restored); // a copy made for us: its layer records are ours
        notify(Change::document | Change::selectedLayer | Change::selection | Change::history);
    }
}

void EditorController::newDocument(QSizeF size, OptColor bg)
{
    resetDocument(size, bg);
    emit documentReplaced();
    notify(allChanges);
}

void EditorController::resetDocument(QSizeF size, OptColor bg)
{
    doc.docSize = size;
    doc.background = bg;
    doc.layers.clear();
    doc.selectedId.reset();
    doc.selection.reset();
    path.reset();
    projectPath.reset();
    savedProject.reset();
    m_floating.reset();
    m_history.clear();
    modified = false;
    options.tool = Tool::move;
    lastStrokeEnd.reset();
}

void EditorController::openImage(const Image &image, const QString &name, const QString &filePath)
{
    resetDocument(QSizeF(image.width(), image.height()), std::nullopt);
    path = filePath;
    const int id = takeId();
    doc.layers.push_back(
        std::make_shared<ImageLayer>(id, image, name, Adjust{}, 1, image.width() / 2.0, image.height() / 2.0));
    doc.selectedId = id;
    emit documentReplaced();
    notify(allChanges);
}

void EditorController::openDocument(Document document, std::optional<QString> project, bool isModified,
                                    std::optional<QString> picturePath, KeptHistory steps,
                                    const std::vector<int> &stepIds)
{
    resetDocument(document.docSize, document.background);
    // A layer keeps one identifier through the document and every step that shows it.
    std::unordered_map<int, int> renamed;
    for (size_t i = 0; i < document.layers.size(); ++i) {
        const LayerPtr &layer = document.layers[i];
        LayerPtr own = layer->copy(); // the caller may still hold the records
        own->id = takeId();
        if (document.selectedId == layer->id)
            doc.selectedId = own->id;
        if (i < stepIds.size())
            renamed[stepIds[i]] = own->id;
        doc.layers.push_back(std::move(own));
    }
    if (stepIds.size() == document.layers.size() && !steps.empty()) {
        auto rename = [&](int id) {
            auto [it, added] = renamed.try_emplace(id, 0);
            if (added)
                it->second = takeId();
            return it->second;
        };
        for (std::vector<KeptStep> *stack : {&steps.undo, &steps.redo})
            for (KeptStep &step : *stack) {
                for (LayerPtr &layer : step.doc.layers) {
                    layer = layer->copy();
                    layer->id = rename(layer->id);
                }
                if (step.doc.selectedId)
                    step.doc.selectedId = rename(*step.doc.selectedId);
            }
        m_history.adopt(std::move(steps));
    }
    projectPath = std::move(project);
    path = std::move(picturePath);
    modified = isModified;
    if (projectPath && !modified)
        savedProject = doc.copy();
    emit documentReplaced();
    notify(allChanges);
}

bool EditorController::layersUnsaved() const
{
    return !exportKeepsEverything(doc) && !(savedProject && sameWork(doc, *savedProject));
}

void EditorController::setTool(Tool t)
{
    if (t != options.tool)
        lastStrokeEnd.reset();
    if (t != Tool::move)
        settleFloating();
    options.tool = t;
    if (t == Tool::crop)
        cropRect = doc.selection ? doc.selection->boundingRect() : QRectF(QPointF(0, 0), doc.docSize);
    else
        cropRect.reset();
    notify(Change::tool);
}

void EditorController::swapColors()
{
    std::swap(options.primary, options.secondary);
    notify(Change::tool);
}

QFuture<void> EditorController::editPixels(const std::shared_ptr<ImageLayer> &layer, StepName name,
                                           std::function<QFuture<Image>()> producer)
{
    settleFloating(); // the producer reads the layer as the piece leaves it
    busy = true;
    notify(Change::busy);
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> done = promise->future();
    m_pixelJobs.push_back({layer, std::move(name), std::move(producer), promise});
    runPixelJobs();
    return done;
}

void EditorController::runPixelJobs()
{
    while (!m_pixelJobRunning && !m_pixelJobs.empty()) {
        PixelJob job = std::move(m_pixelJobs.front());
        m_pixelJobs.pop_front();
        const bool last = m_pixelJobs.empty();
        QFuture<Image> pending;
        try {
            pending = job.producer();
        } catch (...) {
            if (last)
                endBusy();
            job.promise->setException(std::current_exception());
            job.promise->finish();
            continue;
        }
        m_pixelJobRunning = true;
        // later: the result came back from a worker, outside this loop, which it carries on.
        auto store = [this, id = job.layer->id, name = std::move(job.name), promise = job.promise](
                         QFuture<Image> finished, bool later) {
            m_pixelJobRunning = false;
            try {
                finished.waitForFinished(); // rethrows the producer's failure
                if (finished.resultCount() == 0) {
                    if (m_pixelJobs.empty())
                        endBusy();
                    promise->future().cancel();
                } else {
                    storePixels(id, finished.result(), name);
                }
            } catch (...) {
                if (m_pixelJobs.empty())
                    endBusy();
                promise->setException(std::current_exception()); // the caller decides what the user sees
            }
            promise->finish();
            if (later)
                runPixelJobs();
        };
        // Work done at once stores at once; work on a worker comes back through a watcher owned by
        // the controller, so a late result never reaches a controller that is gone.
        if (pending.isFinished())
            store(pending, false);
        else
            whenSettled(this, pending, [store](QFuture<Image> finished) { store(std::move(finished), true); });
    }
}

void EditorController::storePixels(int id, const Image &image, const StepName &name)
{
    // The document may have changed meanwhile (an undo replaces layer records): store into the
    // layer with that identifier as it is now, or report that it is gone.
    if (image.isNull())
        throw std::runtime_error("the pixel operation produced no image");
    const auto target = imageLayerById(id);
    if (!target)
        throw LayerGoneError();
    checkpoint(name);
    target->image = image;
    busy = !m_pixelJobs.empty();
    notify(documentEdit | Change::busy);
}

void EditorController::endBusy()
{
    busy = false;
    notify(Change::busy);
}

} // namespace lumetra
