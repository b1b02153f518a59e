/*
 * Builds synthetic pictures whose bytes depend on nothing but size, seed and the ramp flag. Both
 * public functions share one pixel loop, fed row by row from a seeded std::mt19937, so repeated
 * runs measure identical input.
 */
#include "support/bench_images.h"

#include <random>

namespace lumetra::bench {

namespace {
Image makeImage(int width, int height, unsigned seed, bool ramp)
{
    QImage pixels(width, height, Image::kFormat);
    std::mt19937 rng(seed);
    for (int y = 0; y < height; ++y) {
        uchar *row = pixels.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const int noise = int(rng() % 16);
            // Alpha climbs from 64 at the left edge to 255 at the right; std::max keeps a
            // one-pixel width from dividing by zero.
            const int a = ramp ? 64 + (x * 191) / std::max(1, width - 1) : 255;
            const int r = ((x * 255) / std::max(1, width - 1) + noise) % 256;
            const int g = ((y * 255) / std::max(1, height - 1) + noise) % 256;
            const int b = ((x + y) * 127 / std::max(1, width + height) + noise) % 256;
            row[x * 4 + 0] = uchar(r * a / 255);
            row[x * 4 + 1] = uchar(g * a / 255);
            row[x * 4 + 2] = uchar(b * a / 255);
            row[x * 4 + 3] = uchar(a);
        }
    }
    return Image(pixels);
}
} // namespace

Image photoLike(int width, int height, unsigned seed) { return makeImage(width, height, seed, false); }
Image translucent(int width, int height, unsigned seed) { return makeImage(width, height, seed, true); }

} // namespace lumetra::bench
