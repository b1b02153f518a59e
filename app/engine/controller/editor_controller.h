#pragma once
// The editor's single engine object: the document, the current tool and its options, the internal
// clipboard and the undo history. Screens read its fields, set the tool options and colours
// directly (then call notify()), and call its operations; each operation emits changed() once.

#include "controller/clip.h"
#include "controller/history.h"
#include "controller/tool.h"
#include "models/color.h"
#include "models/layers.h"

#include <QFuture>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

namespace lumetra {

class EditorController : public QObject {
    Q_OBJECT
public:
    explicit EditorController(QObject *parent = nullptr);

    // Document
    QSizeF docSize{1080, 1350};
    OptColor background = 0xFFFFFFFF;
    LayerList layers; // bottom first
    std::optional<int> selectedId;
    std::optional<QPainterPath> selection; // document space; never edited in place
    std::optional<QString> path;
    bool modified = false;
    bool busy = false;

    // Tool and options (the controller does not clamp them)
    Tool tool = Tool::move;
    std::optional<QRectF> cropRect;
    Color primary = 0xFF000000;
    Color secondary = 0xFFFFFFFF;
    double brushSize = 20;
    double opacity = 1;
    double hardness = 0.8;
    double tolerance = 0.12;
    bool fillShapes = false;
    bool strokeShapes = true;
    bool radialGradient = false;
    std::optional<QPointF> cloneSource;
    std::optional<QString> lastFilter;
    std::optional<Clip> clip;

    // The identifier of the next new layer; only ever increases.
    int nextId = 1;
    int takeId() { return nextId++; }

    LayerPtr selected() const;
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    const History &history() const { return m_history; }

    // Records the current document as one undo step and marks it modified. Does not notify.
    void checkpoint();
    void undo();
    void redo();

    void newDocument(QSizeF size, OptColor background);
    void openImage(const Image &image, const QString &name, const QString &path);
    void setTool(Tool tool);
    void swapColors();

    // The frame of every pixel change: busy while the producer runs; on success one undo step holding
    // the old image, then the new image stored in the layer with that identifier as the document is
    // then. On failure (or when that layer is gone) busy is cleared and the error reaches the caller.
    QFuture<void> editPixels(const std::shared_ptr<ImageLayer> &layer, std::function<QFuture<Image>()> producer);

    // The current document as a history record.
    Snapshot snapshot() const;

    void notify() { emit changed(); }

signals:
    void changed();

private:
    void restore(Snapshot snapshot);
    void resetDocument(QSizeF size, OptColor background);
    std::shared_ptr<ImageLayer> imageLayerById(int id) const;

    History m_history;
};

// Raised when a pixel operation completes after its layer left the document.
class LayerGoneError : public std::runtime_error {
public:
    LayerGoneError() : std::runtime_error("the layer no longer exists") {}
};

} // namespace lumetra
