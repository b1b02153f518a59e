#pragma once
// The region grown from a seed pixel, one bit a pixel. A row's runs of similar pixels are found and
// filled 64 pixels a step with word arithmetic, and each row passes what it gained to the rows
// above and below; rows are only looked at in the words where a neighbour changed, and a pixel is
// only compared with the seed once its word borders the region.

#include "support/pixel_memory.h"

#include <cstdint>

namespace lumetra {

class FloodBits {
public:
    // The 4-connected region around (sx, sy) of the width × height RGBA pixels (unpadded rows)
    // whose four bytes differ from the seed's by at most threshold in sum. Empty for a seed outside
    // the picture or a negative threshold.
    FloodBits(const std::uint8_t *pixels, int width, int height, int sx, int sy, int threshold);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int wordsPerRow() const { return m_words; }
    // Row y: bit x % 64 of word x / 64 is set when pixel x is inside; bits past the width are clear.
    const std::uint64_t *row(int y) const { return m_filled + std::size_t(y) * std::size_t(m_words); }
    // The rows the region spans; first > last when it is empty.
    int firstRow() const { return m_first; }
    int lastRow() const { return m_last; }

    // Sets to 1 the bytes of the pixels inside in out: width × height bytes, zeroed by the caller.
    void writeBytes(std::uint8_t *out) const;

private:
    int m_width, m_height, m_words;
    PixelMemory m_memory;
    std::uint64_t *m_filled = nullptr;
    int m_first = 0, m_last = -1;
};

} // namespace lumetra
