#pragma once
// Three consecutive rows of a picture with the border repeated one pixel beyond every side, for
// 3 × 3 neighbourhoods: the inner loops then read contiguous memory and never test for borders.

#include "render/filters/pixel_rows.h"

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

// Filters a picture in place, row by row in bands across the cores: rowWork(y, window) writes row y
// from the window's rows y − 1, y and y + 1, which are copies taken before anything overwrote them.
// fill(y, destination) makes a window row from the picture as it is before the work; the rows
// just outside each band, which a neighbouring band overwrites, are made before any band starts.
template <int channels, class Fill, class RowWork>
void inPlaceNeighbourhood(int width, int height, Fill fill, RowWork rowWork)
{
    const int bands = bandCount(width, height);
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    std::vector<std::vector<uint8_t>> above(bands), below(bands);
    for (int band = 0; band < bands; ++band) {
        const int y0 = bandStart(band, bands, height), y1 = bandStart(band + 1, bands, height);
        if (y0 > 0) {
            above[band].resize(rowBytes);
            fill(y0 - 1, above[band].data());
        }
        if (y1 < height) {
            below[band].resize(rowBytes);
            fill(y1, below[band].data());
        }
    }
    parallelBands(width, height, [&](int band, int y0, int y1) {
        auto bandFill = [&, band, y0, y1](int y, uint8_t *to) {
            if (y == y0 - 1)
                std::memcpy(to, above[band].data(), rowBytes);
            else if (y == y1)
                std::memcpy(to, below[band].data(), rowBytes);
            else
                fill(y, to);
        };
        RowWindow<channels, decltype(bandFill)> window(width, height, bandFill);
        for (int y = y0; y < y1; ++y)
            rowWork(y, window);
    });
}

} // namespace lumetra::filters
