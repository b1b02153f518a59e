#pragma once
// The document a command works on: a project file (".ora") or a JSON description.

#include "models/document.h"

#include <QString>

namespace lumetra::cli {

Document readDocumentArgument(const QString &path);

} // namespace lumetra::cli
