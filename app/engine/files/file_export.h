#pragma once
// Exporting a document to a picture file: the format rules and the rendering behind them.

#include "models/color.h"
#include "models/layers.h"
#include "support/work_progress.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>

namespace lumetra {

enum class ExportFormat { png, jpeg, webp, avif, jxl };

struct ExportTarget {
    QString path; // the chosen path, with ".png" appended when its file name has no extension
    ExportFormat format;
};

// JPEG for a ".jpg" or ".jpeg" extension in any case, WebP for ".webp", AVIF for ".avif", JPEG XL
// for ".jxl"; PNG for every other one, whatever it says.
ExportTarget exportTargetFor(const QString &chosenPath);

// The document rendered at round(width) × round(height) and encoded; a JPEG gets white behind it
// when the document has no background.
QByteArray encodeDocument(OptColor background, const LayerList &layers, QSizeF size, ExportFormat format);

// Renders, encodes and writes atomically; gives the path written. Failures throw (WriteError, or
// whatever the renderer throws) and leave an existing file untouched. progress, when given, counts
// the rendering as one stage, the encoding band by band and the write as the last step: it reaches
// its total when the file is in place, and not before.
QString exportDocumentTo(OptColor background, const LayerList &layers, QSizeF size, const QString &path,
                         WorkProgress *progress = nullptr);

} // namespace lumetra
