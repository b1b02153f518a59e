#pragma once
// A big JPEG encoded as bands of rows on every core, joined into one baseline file.

#include "codecs/image_encoder.h"
#include "support/work_progress.h"

#include <optional>

namespace lumetra {

// The picture's rows [0, height) encoded as one JPEG (4:4:4, accurate DCT) into pooled memory.
// Throws WriteError.
EncodedImage compressJpegRows(const uchar *rows, qsizetype stride, int width, int height, int quality);

// The picture encoded in bands of whole 8-row blocks at once, joined with restart markers: the
// decoder resets at each band exactly as a single encoder resets at a restart, so the file decodes
// to the same pixels as compressJpegRows' on the whole picture. Nothing when the picture is too
// small to gain from it or the machine has one core. progress, when given, advances by each band's
// rows as it is encoded (the picture's height in all). Throws WriteError.
std::optional<EncodedImage> encodeJpegInStrips(const Image &image, int quality, WorkProgress *progress = nullptr);

} // namespace lumetra
