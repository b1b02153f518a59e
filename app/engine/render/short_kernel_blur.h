#pragma once
// The Gaussian blur for small sigmas: the sampled kernel applied directly, in place, one output row
// at a time (down the columns, then along the row). Only a few rows are kept aside, so it needs no
// picture-sized working memory, and every loop runs along contiguous bytes.

#include <QtGlobal>

#include <vector>

namespace lumetra {

// Blurs width × height pixels of `channels` bytes each (1 or 4; rows `stride` bytes apart) with the
// symmetric kernel weights[0..radius], zero beyond the edges. With 4 channels the colours are kept
// at or below alpha (premultiplied).
void blurWithShortKernel(uchar *bits, qsizetype stride, int width, int height, int channels,
                         const std::vector<float> &weights);

} // namespace lumetra
