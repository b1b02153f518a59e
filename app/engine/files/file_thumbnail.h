#pragma once
// A file manager's preview of a file: a project's own merged picture (or the thumbnail it keeps,
// when that is large enough), a rendering of its layers when it holds neither, or any picture the
// program opens. The same limits as opening the file apply, so a hostile file costs no more here.

#include "models/image.h"

#include <QString>

namespace lumetra {

// The file fitted inside maxSide × maxSide, never enlarged. A project is told by its content (a zip
// archive), whatever its name. Throws DecodeError, ProjectFormatError or RenderError naming the
// problem.
Image fileThumbnail(const QString &path, int maxSide);

} // namespace lumetra
