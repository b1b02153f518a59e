#pragma once
// Three consecutive rows of a picture with the border repeated one pixel beyond every side, for
// 3 × 3 neighbourhoods: the inner loops then read contiguous memory and never test for borders.

#include <cstdint>
#include <cstring>
#include <vector>

namespace lumetra::filters {

// Rows of `channels` bytes per pixel, made by fill(sourceRow, destination) for a source row index,
// each padded with a copy of its first and last pixel. Rows above and below the picture repeat the
// first and last row.
template <int channels, class Fill>
class RowWindow {
public:
    RowWindow(int width, int height, Fill fill)
        : m_width(width), m_height(height), m_fill(fill), m_rows(3, std::vector<uint8_t>((width + 2) * channels)),
          m_tags(3, -1)
    {
    }

    // Padded row y (clamped to the picture), its first real pixel at offset `channels`.
    const uint8_t *row(int y)
    {
        y = y < 0 ? 0 : (y >= m_height ? m_height - 1 : y);
        const int slot = y % 3;
        if (m_tags[slot] != y) {
            uint8_t *row = m_rows[slot].data();
            m_fill(y, row + channels);
            std::memcpy(row, row + channels, channels);
            std::memcpy(row + (m_width + 1) * channels, row + m_width * channels, channels);
            m_tags[slot] = y;
        }
        return m_rows[slot].data();
    }

private:
    int m_width, m_height;
    Fill m_fill;
    std::vector<std::vector<uint8_t>> m_rows;
    std::vector<int> m_tags;
};

} // namespace lumetra::filters
