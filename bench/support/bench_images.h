#pragma once
// Shared inputs for the benchmarks: reproducible pictures of a given size.

#include "models/image.h"

namespace lumetra::bench {

// A photo-like picture: smooth gradients with mild noise, opaque, seeded.
Image photoLike(int width, int height, unsigned seed = 1);

// The same picture with a translucent alpha ramp (exercises premultiplied paths).
Image translucent(int width, int height, unsigned seed = 2);

} // namespace lumetra::bench
