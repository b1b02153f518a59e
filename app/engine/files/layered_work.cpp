/*
 * Compares document state, without rendering, to tell whether layered work would be lost or has
 * changed.
 */
#include "files/layered_work.h"

namespace lumetra {

bool exportKeepsEverything(const Document &document)
{
    if (document.layers.empty())
        return true;
    if (document.layers.size() > 1)
        return false;
    const ImageLayer *layer = document.layers.front()->asImage();
    if (!layer)
        return false;
    const bool plain = layer->adjust.isDefault() && layer->scale == 1 && layer->rotation == 0 && !layer->flipH &&
                       !layer->flipV && !layer->shadowColor && layer->opacity == 1 &&
                       layer->blend == BlendMode::normal && layer->visible;
    // Equal size is not enough: a picture as large as the page but moved sideways has other
    // bounds.
    const bool coversThePage = layer->contentSize() == document.docSize && layer->docBounds() == document.rect();
    return plain && coversThePage;
}

bool sameWork(const Document &a, const Document &b)
{
    if (a.docSize != b.docSize || a.background != b.background || a.layers.size() != b.layers.size())
        return false;
    // Layers are compared by position, so the same layers in another order count as different
    // work. The size check above keeps b's index in range.
    for (size_t i = 0; i < a.layers.size(); ++i)
        if (!a.layers[i]->sameAs(*b.layers[i]))
            return false;
    return true;
}

} // namespace lumetra
