#pragma once
// The newer formats the export writes, each with fixed settings (the README states them): WebP,
// AVIF and JPEG XL, from the rendered image, upright, in sRGB. Opaque pictures are written without
// an alpha channel.

#include "codecs/image_encoder.h"

namespace lumetra {

// No pixel is even partly transparent.
bool isOpaque(const QImage &image);

// Lossy at quality 90 (method 4) for an opaque picture; lossless when any pixel is transparent,
// so that cut-outs keep exact edges.
constexpr int kWebpQuality = 90;
QByteArray encodeWebp(const Image &image);

// 8-bit 4:4:4, quantizers 10 to 20 (alpha lossless), speed 6, every core; tagged sRGB (BT.709
// primaries, sRGB transfer).
constexpr int kAvifMinQuantizer = 10;
constexpr int kAvifMaxQuantizer = 20;
constexpr int kAvifSpeed = 6;
QByteArray encodeAvif(const Image &image);

// Distance 1.0 (visually lossless), effort 7, every core; tagged sRGB.
constexpr float kJxlDistance = 1.0f;
constexpr int kJxlEffort = 7;
QByteArray encodeJxl(const Image &image);

} // namespace lumetra
