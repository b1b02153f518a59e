#pragma once
// Reading and writing project files on the file pool (files/file_tasks), settling with the
// result or with the error of the synchronous function (ProjectFormatError, WriteError, …).

#include "models/document.h"
#include "project/project_file.h"

#include <QFuture>
#include <QString>
#include <memory>

namespace lumetra {

// A project, what reading another writer's file changed, and the undo history it keeps.
struct OpenedProject {
    Document document;
    ProjectReadNotes notes;
    ProjectHistoryRead history;
};

// With a historyStore, the history's tiles are read into it; without, no history is read.
QFuture<OpenedProject> readProjectTask(const QString &path, std::shared_ptr<TileStore> historyStore = {});

// Writes a document copy of its own (editing may go on meanwhile); settles with the path written.
// The cache, shared with later writes, may be null; history: the undo steps to keep with it;
// progress, when given, advanced as writeProjectFile says.
QFuture<QString> writeProjectTask(Document document, const QString &path, std::shared_ptr<ProjectEncodeCache> cache,
                                  ProjectHistory history = {}, std::shared_ptr<WorkProgress> progress = {});

} // namespace lumetra
