#pragma once
// Reading and writing project files on the file pool (files/file_tasks), settling with the
// result or with the error of the synchronous function (ProjectFormatError, WriteError, …).

#include "models/document.h"
#include "project/project_file.h"

#include <QFuture>
#include <QString>
#include <memory>

namespace lumetra {

struct OpenedProject {
    Document document;
    ProjectReadNotes notes;
};

QFuture<OpenedProject> readProjectTask(const QString &path);

// Writes a document copy of its own (editing may go on meanwhile); settles with the path written.
// The cache, shared with later writes, may be null.
QFuture<QString> writeProjectTask(Document document, const QString &path, std::shared_ptr<ProjectEncodeCache> cache);

} // namespace lumetra
