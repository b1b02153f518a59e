/*
 * Finds layers by identifier with a linear scan, and copies or compares documents by delegating to
 * each layer.
 */
#include "models/document.h"

namespace lumetra {

LayerPtr Document::layerById(int id) const
{
    for (const LayerPtr &layer : layers)
        if (layer->id == id)
            return layer;
    return nullptr;
}

LayerPtr Document::selected() const
{
    return selectedId ? layerById(*selectedId) : nullptr;
}

int Document::indexOf(int id) const
{
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i]->id == id)
            return int(i);
    return -1;
}

Document Document::copy() const
{
    // The values follow Document's field order. Copied layers keep their identifiers, so
    // selectedId still finds its layer in the copy.
    return Document{docSize, background, copyLayers(layers), selectedId, selection};
}

bool Document::sameAs(const Document &o) const
{
    if (docSize != o.docSize || background != o.background || selectedId != o.selectedId ||
        selection != o.selection || layers.size() != o.layers.size())
        return false;
    // Layers are paired by position, so a different stacking order counts as a difference.
    for (size_t i = 0; i < layers.size(); ++i)
        if (!layers[i]->sameAs(*o.layers[i]))
            return false;
    return true;
}

} // namespace lumetra
