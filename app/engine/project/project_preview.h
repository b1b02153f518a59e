#pragma once
// A document drawn straight at a small size, without a full-size rendering first: the thumbnail a
// project keeps, and a file manager's preview of a project that holds no merged picture.

#include "models/document.h"
#include "models/image.h"

namespace lumetra {

// The document fitted inside maxSide × maxSide (never enlarged, at least 1 × 1). Throws
// RenderError when there is no memory for it.
Image renderPreview(const Document &document, int maxSide);

} // namespace lumetra
