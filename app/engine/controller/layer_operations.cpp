// Adding, copying, removing, ordering, placing and merging layers.

#include "controller/editor_controller.h"
#include "render/raster.h"
#include "services/settings.h"

#include <algorithm>

namespace lumetra {

int EditorController::selectedIndex() const
{
    if (!selectedId)
        return -1;
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i]->id == *selectedId)
            return int(i);
    return -1;
}

LayerPtr EditorController::copyLayer(const Layer &layer, const QString &name)
{
    LayerPtr copy = layer.copy();
    copy->id = takeId();
    copy->name = name;
    return copy;
}

std::shared_ptr<ImageLayer> EditorController::centredLayer(const Image &image, const QString &name)
{
    const QPointF centre = docCenter();
    return std::make_shared<ImageLayer>(takeId(), image, name, Adjust{}, 1, centre.x(), centre.y());
}

void EditorController::addImage(const Image &image, const QString &name, std::optional<QPointF> at, bool fit)
{
    checkpoint();
    const double scale = fit ? std::min({docSize.width() / image.width(), docSize.height() / image.height(), 1.0}) : 1.0;
    const QPointF position = at.value_or(docCenter());
    auto layer = std::make_shared<ImageLayer>(takeId(), image, name, Adjust{}, scale, position.x(), position.y());
    layers.push_back(layer);
    selectedId = layer->id;
    emit changed();
}

std::shared_ptr<TextLayer> EditorController::addText(const QString &text, std::optional<QPointF> at)
{
    checkpoint();
    const QPointF position = at.value_or(docCenter());
    auto layer = std::make_shared<TextLayer>(takeId(), lumetra::localized(QStringLiteral("Texte"), QStringLiteral("Text")),
                                             text, position.x(), position.y());
    layer->fontSize = std::clamp(std::min(docSize.width(), docSize.height()) / 8, 24.0, 400.0);
    layer->color = primary;
    layers.push_back(layer);
    selectedId = layer->id;
    emit changed();
    return layer;
}

std::shared_ptr<ImageLayer> EditorController::addBlankLayer()
{
    const Image image = blankImage(int(std::lround(docSize.width())), int(std::lround(docSize.height())), std::nullopt);
    checkpoint();
    const QString name = lumetra::localized(QStringLiteral("Calque "), QStringLiteral("Layer ")) + QString::number(layers.size() + 1);
    auto layer = centredLayer(image, name);
    const int index = selectedIndex();
    layers.insert(index < 0 ? layers.end() : layers.begin() + index + 1, layer);
    selectedId = layer->id;
    emit changed();
    return layer;
}

void EditorController::duplicateSelected()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    checkpoint();
    const Layer &source = *layers[size_t(index)];
    LayerPtr copy = copyLayer(source, source.name + lumetra::localized(QStringLiteral(" (copie)"), QStringLiteral(" (copy)")));
    copy->x += 30;
    copy->y += 30;
    layers.insert(layers.begin() + index + 1, copy);
    selectedId = copy->id;
    emit changed();
}

void EditorController::deleteSelected()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    checkpoint();
    layers.erase(layers.begin() + index);
    selectedId = layers.empty() ? std::nullopt : std::optional<int>(layers.back()->id);
    emit changed();
}

void EditorController::select(std::optional<int> id)
{
    selectedId = id;
    emit changed();
}

void EditorController::selectNextLayer(int step)
{
    if (layers.empty())
        return;
    const int index = std::max(selectedIndex(), 0);
    selectedId = layers[size_t(std::clamp(index + step, 0, int(layers.size()) - 1))]->id;
    emit changed();
}

void EditorController::reorder(int from, int to)
{
    if (from < 0 || from >= int(layers.size()))
        return;
    checkpoint();
    LayerPtr layer = layers[size_t(from)];
    layers.erase(layers.begin() + from);
    layers.insert(layers.begin() + std::clamp(to, 0, int(layers.size())), layer);
    emit changed();
}

void EditorController::moveSelected(int step)
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    const int target = std::clamp(index + step, 0, int(layers.size()) - 1);
    if (target != index)
        reorder(index, target);
}

void EditorController::selectedToFront()
{
    if (const int index = selectedIndex(); index >= 0)
        reorder(index, int(layers.size()) - 1);
}

void EditorController::selectedToBack()
{
    if (const int index = selectedIndex(); index >= 0)
        reorder(index, 0);
}

void EditorController::centerSelected()
{
    const LayerPtr layer = selected();
    if (!layer)
        return;
    checkpoint();
    layer->x = docCenter().x();
    layer->y = docCenter().y();
    emit changed();
}

void EditorController::fitSelected()
{
    const LayerPtr layer = selected();
    if (!layer)
        return;
    checkpoint();
    const QSizeF content = layer->geometrySize();
    layer->rotation = 0;
    layer->scale = std::min(docSize.width() / content.width(), docSize.height() / content.height());
    layer->x = docCenter().x();
    layer->y = docCenter().y();
    emit changed();
}

void EditorController::transformSelected(bool flipH, bool flipV, double rotate)
{
    const LayerPtr layer = selected();
    if (!layer)
        return;
    checkpoint();
    layer->rotation += rotate;
    if (flipH)
        layer->flipH = !layer->flipH;
    if (flipV)
        layer->flipV = !layer->flipV;
    emit changed();
}

// The rendering operations below render first and only then record the step and change the
// document: a rendering failure leaves everything as it was.

void EditorController::mergeDown()
{
    const int index = selectedIndex();
    if (index <= 0)
        return;
    const LayerPtr below = layers[size_t(index - 1)];
    const Image merged = flatten(docSize, {below, layers[size_t(index)]});
    checkpoint();
    auto layer = centredLayer(merged, below->name);
    layers.erase(layers.begin() + index - 1, layers.begin() + index + 1);
    layers.insert(layers.begin() + index - 1, layer);
    selectedId = layer->id;
    emit changed();
}

void EditorController::flattenAll()
{
    if (layers.empty())
        return;
    const Image flat = flatten(docSize, layers);
    checkpoint();
    auto layer = centredLayer(flat, lumetra::localized(QStringLiteral("Fond"), QStringLiteral("Background")));
    layers = {layer};
    selectedId = layer->id;
    emit changed();
}

void EditorController::rasterizeSelected()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    const LayerPtr source = layers[size_t(index)];
    const Image pixels = flatten(docSize, {source});
    checkpoint();
    auto layer = centredLayer(pixels, source->name);
    layers[size_t(index)] = layer;
    selectedId = layer->id;
    emit changed();
}

void EditorController::bakeAdjust()
{
    const LayerPtr layer = selected();
    ImageLayer *image = layer ? layer->asImage() : nullptr;
    if (!image || image->adjust.isDefault())
        return;
    // The layer alone, upright at 1:1 over its own image: only the adjustment changes the pixels.
    auto plain = image->clone();
    plain->x = image->image.width() / 2.0;
    plain->y = image->image.height() / 2.0;
    plain->scale = 1;
    plain->rotation = 0;
    plain->flipH = plain->flipV = false;
    plain->opacity = 1;
    plain->blend = QStringLiteral("Normal");
    plain->shadowColor.reset();
    const Image baked = flatten(QSizeF(image->image.width(), image->image.height()), {plain});
    checkpoint();
    image->image = baked;
    image->adjust = Adjust{};
    emit changed();
}

} // namespace lumetra
