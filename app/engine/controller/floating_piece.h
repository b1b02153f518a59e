#pragma once
// The selected pixels of an image layer, lifted out of it to be moved, scaled, rotated and flipped
// before they are put down again. The layer in the document stays as it was until then; the
// canvas shows it with its hole and the piece over it.

#include "models/layers.h"

#include <QPainterPath>
#include <memory>
#include <optional>

namespace lumetra {

struct FloatingPiece {
    // The identifier the piece has among the layers shown: no layer ever has it.
    static constexpr int kShownId = 0;

    int layerId = 0; // the layer the pixels came from
    // That layer as it is shown while the piece floats: with the hole where the pixels were (or
    // unchanged when they were copied).
    std::shared_ptr<ImageLayer> holed;
    // The lifted pixels, never resampled while the piece floats, placed like a layer: its look is
    // the source layer's, its placement its own.
    std::shared_ptr<ImageLayer> piece;
    LayerBase start;                            // the piece's placement when it was lifted
    std::optional<QPainterPath> startSelection; // the selection then, which follows the piece
    bool copied = false;                        // copied rather than cut: the layer keeps its pixels

    // Moved, turned, scaled or flipped since the lift.
    bool placed() const { return !(piece->base() == start); }
};

} // namespace lumetra
