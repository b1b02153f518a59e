#pragma once
// How the canvas's cached rendering obtained its last frame: shown by tests and benchmarks, which
// check that a hover reuses it, a pan scrolls it and a drag redraws one layer.

namespace lumetra {

enum class FrameRoad {
    none,     // nothing of the document to show
    reused,   // the last frame as it was
    panned,   // the last frame scrolled, the newly exposed strips rendered
    oneLayer, // the layers around the one that changed kept, that layer rendered again
    full,     // everything rendered
};

} // namespace lumetra
