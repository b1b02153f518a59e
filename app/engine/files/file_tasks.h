#pragma once
// The file work the editor's flows start and must not wait for on the UI thread: decoding a picture
// and rendering + encoding + writing an export. Each runs on the file pool and settles with the
// result or with the error of the synchronous function it wraps (DecodeError, WriteError, …).

#include "models/document.h"
#include "models/image.h"
#include "support/work_progress.h"

#include <QFuture>
#include <QString>
#include <memory>

class QThreadPool;

namespace lumetra {

// One thread: a drop decodes its files one after another anyway, and an export must not compete
// with a decode for the second core the UI thread needs to keep painting.
QThreadPool &fileTaskPool();

// decodeFile(path) on the pool.
QFuture<Image> decodeFileTask(const QString &path);

// exportDocumentTo on the pool for a document copy of its own (its layer records are not shared
// with the editor, so editing may go on while it runs). Settles with the path written; progress,
// when given, is advanced as exportDocumentTo says.
QFuture<QString> exportDocumentTask(Document document, const QString &chosenPath,
                                    std::shared_ptr<WorkProgress> progress = {});

} // namespace lumetra
