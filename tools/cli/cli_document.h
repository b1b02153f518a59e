#pragma once
// The document a command works on: a project file (".ora"), a picture (as the editor opens it) or
// a JSON description.

#include "models/document.h"

#include <QString>

namespace lumetra::cli {

Document readDocumentArgument(const QString &path);

} // namespace lumetra::cli
