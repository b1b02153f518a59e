#pragma once
// The Gaussian blur for small sigmas: the sampled kernel applied directly, in place, one output row
// at a time (along the rows it needs, then down the columns). Only the horizontal sums of the rows
// around the current one are kept, so it needs no picture-sized working memory, and every loop runs
// along contiguous values.

#include <QtGlobal>

namespace lumetra {

// Blurs width × height pixels of `channels` bytes each (1 or 4; rows `stride` bytes apart) with the
// sampled Gaussian of sigma, zero beyond the edges, in 16-bit fixed point. With 4 channels the
// colours are kept at or below alpha (premultiplied).
void blurWithShortKernel(uchar *bits, qsizetype stride, int width, int height, int channels, double sigma);

} // namespace lumetra
