#pragma once
// Reused pixel memory for the text painter's transient buffers. The canvas paints text on every
// frame; fresh megabyte buffers each time cost more in page faults than the drawing itself.

#include <QImage>

namespace lumetra {

enum class TextScratch { layer, layerOut, coverageMask, reduced, blurred, canvas, passCoverage, passPaint, tinted };

// A transparent image over memory kept for that use on this thread. Valid until the next call
// for the same use; null when the size is empty or the memory cannot be had.
QImage textScratch(TextScratch use, QSize size, QImage::Format format);

} // namespace lumetra
