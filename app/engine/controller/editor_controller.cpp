#include "controller/editor_controller.h"


namespace lumetra {

EditorController::EditorController(QObject *parent) : QObject(parent) {}

LayerPtr EditorController::selected() const
{
    if (!selectedId)
        return nullptr;
    for (const LayerPtr &layer : layers)
        if (layer->id == *selectedId)
            return layer;
    return nullptr;
}

std::shared_ptr<ImageLayer> EditorController::imageLayerById(int id) const
{
    for (const LayerPtr &layer : layers)
        if (layer->id == id && layer->asImage())
            return std::static_pointer_cast<ImageLayer>(layer);
    return nullptr;
}

Snapshot EditorController::snapshot() const
{
    return Snapshot{docSize, background, copyLayers(layers), selectedId, selection};
}

void EditorController::restore(Snapshot s)
{
    // The snapshot has left the history, so its layer copies can be taken over as they are.
    docSize = s.docSize;
    background = s.background;
    layers = std::move(s.layers);
    selectedId = s.selectedId;
    selection = std::move(s.selection);
}

void EditorController::checkpoint()
{
    m_history.record(snapshot());
    modified = true;
}

void EditorController::undo()
{
    if (auto step = m_history.undo(snapshot())) {
        restore(std::move(*step));
        emit changed();
    }
}

void EditorController::redo()
{
    if (auto step = m_history.redo(snapshot())) {
        restore(std::move(*step));
        emit changed();
    }
}

void EditorController::newDocument(QSizeF size, OptColor bg)
{
    resetDocument(size, bg);
    emit changed();
}

void EditorController::resetDocument(QSizeF size, OptColor bg)
{
    docSize = size;
    background = bg;
    layers.clear();
    selectedId.reset();
    selection.reset();
    path.reset();
    m_history.clear();
    modified = false;
    tool = Tool::move;
}

void EditorController::openImage(const Image &image, const QString &name, const QString &filePath)
{
    resetDocument(QSizeF(image.width(), image.height()), std::nullopt);
    path = filePath;
    const int id = takeId();
    layers.push_back(
        std::make_shared<ImageLayer>(id, image, name, Adjust{}, 1, image.width() / 2.0, image.height() / 2.0));
    selectedId = id;
    emit changed();
}

void EditorController::setTool(Tool t)
{
    tool = t;
    if (t == Tool::crop)
        cropRect = selection ? selection->boundingRect() : QRectF(QPointF(0, 0), docSize);
    else
        cropRect.reset();
    emit changed();
}

void EditorController::swapColors()
{
    std::swap(primary, secondary);
    emit changed();
}

QFuture<void> EditorController::editPixels(const std::shared_ptr<ImageLayer> &layer,
                                           std::function<QFuture<Image>()> producer)
{
    busy = true;
    emit changed();
    auto fail = [this] {
        busy = false;
        emit changed();
    };

    QFuture<Image> pending;
    try {
        pending = producer();
    } catch (...) {
        fail();
        return QtFuture::makeExceptionalFuture(std::current_exception());
    }

    const int id = layer->id;
    return pending
        .then(this,
              [this, id](const Image &image) {
                  // The document may have changed meanwhile (an undo replaces layer records): store
                  // into the layer with that identifier as it is now, or report that it is gone.
                  if (image.isNull())
                      throw std::runtime_error("the pixel operation produced no image");
                  const auto target = imageLayerById(id);
                  if (!target)
                      throw LayerGoneError();
                  checkpoint();
                  target->image = image;
                  busy = false;
                  emit changed();
              })
        .onFailed(this,
                  [fail] {
                      fail();
                      throw; // the caller decides what the user sees
                  })
        .onCanceled(this, [fail] { fail(); });
}

} // namespace lumetra
