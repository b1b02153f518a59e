#pragma once
// What a project file may hold. The reader refuses more (each layer costs a decode and a render,
// each pixel memory); the writer refuses to write what the reader would refuse, so a saved
// project always opens again.

#include "codecs/image_decoder.h"

#include <QtGlobal>

namespace lumetra {

constexpr int kMaxProjectLayers = 4000;
// No zip without zip64 is larger.
constexpr qint64 kMaxProjectFileBytes = qint64(0xFFFFFFFF);
// Pixels of all the layer pictures we decode together: four of the largest picture we open.
constexpr qint64 kMaxProjectPixels = qint64(4) * kMaxImageSide * kMaxImageSide;
// Entries of the archive: up to two pictures a layer and the fixed ones.
constexpr int kMaxProjectEntries = 2 * kMaxProjectLayers + 16;

} // namespace lumetra
