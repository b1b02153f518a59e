#pragma once
// The PNG pictures inside a project file: 8-bit RGBA, straight alpha, at a faster zlib level than
// the export's, since a project is written often (every save) and its layers in parallel.

#include "models/image.h"

#include <QByteArray>
#include <atomic>

namespace lumetra {

// zlib level of the layer pictures; files stay within 15 % of the export's level 6 (bench_project).
constexpr int kProjectPngLevel = 1;

// Throws WriteError when the picture cannot be encoded, or soon after stop is set (the encoding
// then ends at its next write instead of running to the end).
QByteArray encodeProjectPng(const Image &image, int level = kProjectPngLevel, const std::atomic<bool> *stop = nullptr);

} // namespace lumetra
