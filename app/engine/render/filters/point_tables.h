#pragma once
// Filters that change each colour byte through one table of 256 values, the same for red, green
// and blue, alpha kept. They can read the picture where it lies and write the result in one pass.

#include <QByteArray>

#include <array>
#include <cstdint>

namespace lumetra::filters {

using Table = std::array<std::uint8_t, 256>;

Table gammaTable(double exponent); // 255 × (v / 255)^exponent, rounded
Table negateTable();               // 255 − v
Table posterizeTable();            // round(round(v / 63.75) × 63.75)

// dst (tightly packed, width × 4 bytes a row) = src (rows stride bytes apart) with red, green and
// blue mapped through table and kept at or below alpha. src may be dst (in place).
void mapColours(const std::uint8_t *src, qsizetype stride, std::uint8_t *dst, int width, int height,
                const Table &table);

// New tightly packed bytes: the picture at pixels (rows stride bytes apart) mapped by mapColours.
QByteArray mapColoursFrom(const std::uint8_t *pixels, qsizetype stride, int width, int height, const Table &table);

} // namespace lumetra::filters
