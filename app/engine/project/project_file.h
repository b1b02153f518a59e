#pragma once
// Layered project files (".ora", OpenRaster): a zip whose first entry is the uncompressed
// "mimetype" ("image/openraster"), then stack.xml, one PNG per layer under data/,
// Thumbnails/thumbnail.png (at most 256 px) and mergedimage.png (always our exact rendering).
// The layer stack carries OpenRaster's own attributes (name, visibility, opacity, x, y,
// composite-op) so that other editors show the document as we draw it; every field of ours that
// OpenRaster has no attribute for is an attribute of our own namespace, so the file reopens here
// exactly: text layers still text, adjustments still adjustable. How each layer looks elsewhere is
// told in layer_views.h. A document background becomes a bottom layer of that colour for other
// editors, marked ours and skipped on reading. The selection is not kept.

#include "support/work_progress.h"
#include "history/kept_history.h"
#include "history/tile_store.h"
#include "models/document.h"
#include "project/project_error.h"
#include "project/work_origin.h"

#include <QHash>
#include <QMutex>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>

namespace lumetra {

// ".ora", in any case.
bool isProjectPath(const QString &path);

// Keeps the encoded PNG of each picture of a project (keyed by the image's pixel storage, or by
// what a rendering depends on) so that a later write of the same picture reuses it. Thread-safe;
// prune(document) forgets the pictures the document no longer uses.
class ProjectEncodeCache {
public:
    struct Picture {
        QByteArray png;
        QPoint offset;
    };
    void prune(const Document &document);
    std::optional<Picture> find(const QString &key) const;
    void store(const QString &key, Picture picture);
    qsizetype size() const;

private:
    mutable QMutex m_mutex;
    QHash<QString, Picture> m_pictures;
};

struct ProjectWriteStats {
    int layersEncoded = 0;
    int layersReused = 0;
    int undoStepsKept = 0;
    int redoStepsKept = 0;
    qint64 historyBytes = 0; // of the history's entries
    qint64 layerBytes = 0;   // of the layers' pictures
};

// The undo history a project keeps (history_entries.h), and how much of the file it may take in
// percent of the layers' pictures; the oldest steps are dropped first.
struct ProjectHistory {
    KeptHistory steps;
    int percentOfLayers = 100;
};

// Asked for on reading: the steps' tiles go into store. A history that cannot be read leaves the
// steps empty and says why in problem; the document itself opens as without it.
struct ProjectHistoryRead {
    std::shared_ptr<TileStore> store;
    KeptHistory steps;              // layer identifiers as written
    std::vector<int> currentIds;    // the identifiers the document's layers had when written
    std::optional<QString> problem;
};

// How large mergedimage.png is drawn. A saved project holds the whole rendering, as other editors
// expect; a recovery copy, read only by us, holds it at thumbnail size, so a write after a stroke
// costs the changed layer rather than a full render and its encoding.
enum class MergedPicture { full, preview };

// Writes atomically (a temporary file in the same folder, every step checked, then renamed over
// path); the layers are encoded in parallel. Throws WriteError (or RenderError) and leaves an
// existing file untouched. origin, for a recovery copy: the files its work came from; history: the
// undo steps to keep with it; stop, for a copy that may stop being wanted: once set, the write
// ends early with WriteError, writing nothing; progress, when given, advances per picture encoded,
// for the full rendering, for the history and for the archive written (its total reached once the
// file is in place).
ProjectWriteStats writeProjectFile(const Document &document, const QString &path,
                                   ProjectEncodeCache *cache = nullptr, MergedPicture merged = MergedPicture::full,
                                   const WorkOrigin *origin = nullptr, const ProjectHistory *history = nullptr,
                                   const std::atomic<bool> *stop = nullptr, WorkProgress *progress = nullptr);

// What reading another writer's file changed, for the user to be told once (project_notes.h).
struct ProjectReadNotes {
    int groupsMerged = 0;        // groups opened as one image layer each
    QStringList opsDrawnAsNormal; // composite operations no standard defines, each once
    QStringList layersSkipped;   // names of layers whose picture cannot be read
};

// Layers get identifiers 1, 2, 3… in order, with the layer selected when saved selected again; text
// layers are measured. Throws ProjectFormatError naming what failed. origin, when given, receives
// the files a recovery copy's work came from (nothing for other files); notes, what was changed;
// history, when given, the undo steps the file keeps.
Document readProjectFile(const QString &path, WorkOrigin *origin = nullptr, ProjectReadNotes *notes = nullptr,
                         ProjectHistoryRead *history = nullptr);
// The same for a file's bytes already in memory; name begins every message.
Document readProjectBytes(QByteArray bytes, const QString &name, WorkOrigin *origin = nullptr,
                          ProjectReadNotes *notes = nullptr, ProjectHistoryRead *history = nullptr);

} // namespace lumetra
