#pragma once
// The worker that computes the side panels' previews, thumbnails and samples. One thread at low
// priority: previews must never compete with the canvas for the processor. Quitting waits for it.

class QThreadPool;

namespace lumetra {

QThreadPool &previewPool();

} // namespace lumetra
