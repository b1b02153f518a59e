/*
 * Builds pictures row by row without padding, from a function of position or one colour, and reads
 * pixels back as ints.
 */
#pragma once
// Small pictures for the filter tests, as raw premultiplied RGBA bytes.

#include <QByteArray>
#include <array>
#include <cstdint>
#include <functional>

namespace lumetra::filters::test {

using Pixel = std::array<int, 4>; // R, G, B, A

inline QByteArray picture(int width, int height, const std::function<Pixel(int x, int y)> &pixel)
{
    QByteArray bytes(width * height * 4, '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Pixel p = pixel(x, y);
            // Nothing here clamps or premultiplies, so channels must already be 0 to 255 and
            // colours at most alpha.
            for (int c = 0; c < 4; ++c)
                bytes[(y * width + x) * 4 + c] = static_cast<char>(p[c]);
        }
    return bytes;
}

inline QByteArray flat(int width, int height, Pixel p)
{
    return picture(width, height, [p](int, int) { return p; });
}

inline Pixel at(const QByteArray &bytes, int width, int x, int y)
{
    // Unsigned bytes bring 200 back as 200, not -56. With width 5, pixel (2, 1) starts at byte 28.
    const auto *d = reinterpret_cast<const uint8_t *>(bytes.constData()) + (y * width + x) * 4;
    return {d[0], d[1], d[2], d[3]};
}

} // namespace lumetra::filters::test
