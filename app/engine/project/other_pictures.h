#pragma once
// The pictures of a project's layers that are not PNG: SVG drawings (the vector layers other
// editors write) rendered at their own size, pictures of any other format we decode read as
// stored. A picture that cannot be read is left out, so that its layer is skipped and the rest of
// the file opens.

#include "models/image.h"
#include "project/zip_reader.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace lumetra {

bool isPngPath(const QString &path);

// The pictures read, by path; those that could not be are absent.
QHash<QString, Image> readOtherPictures(const ZipReader &zip, const QStringList &paths);

} // namespace lumetra
