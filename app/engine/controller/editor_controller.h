#pragma once
// The editor's single engine object: the document, the current tool and its options, the internal
// clipboard and the undo history. Screens read its fields, set the tool options and colours
// directly (then call notify() with what they changed), and call its operations; each operation
// emits changed() once, saying what may have changed.

#include "support/work_progress.h"
#include "controller/clip.h"
#include "controller/floating_piece.h"
#include "controller/system_clipboard.h"
#include "controller/history.h"
#include "controller/step_name.h"
#include "controller/text_measures.h"
#include "controller/layer_names.h"
#include "controller/change.h"
#include "controller/tool_options.h"
#include "models/document.h"
#include "models/color.h"
#include "models/layers.h"
#include "render/render_error.h"

#include <QFuture>
#include <QPromise>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

namespace lumetra {

class EditorController : public QObject {
    Q_OBJECT
public:
    // historyBudget: bytes of history tiles kept in memory before the oldest go to disk.
    explicit EditorController(QObject *parent = nullptr, qint64 historyBudget = defaultHistoryBudget());

    Document doc;
    std::optional<QString> path;
    // The project file the document was opened from or last saved to.
    std::optional<QString> projectPath;
    // The work as that project file holds it (a copy), when it is known: an export clears
    // modified, but only a project keeps layers.
    std::optional<Document> savedProject;
    bool modified = false;
    bool busy = false;
    // While busy, how far the file work running has gone (the one started last), when it is measured.
    std::shared_ptr<const WorkProgress> progress;

    ToolOptions options;
    std::optional<QRectF> cropRect;
    std::optional<QPointF> cloneSource;
    // Where the last stroke of a painting tool ended, for a straight stroke from there (Shift+click).
    // Not recorded; forgotten when the document is replaced or another tool is chosen.
    std::optional<QPointF> lastStrokeEnd;
    std::optional<QString> lastFilter;
    std::optional<Clip> clip;
    // The desktop's clipboard, when the page supplies one: copies go there too, and a picture
    // another program put there after our last copy is what paste takes.
    std::shared_ptr<SystemClipboard> systemClipboard;
    // Names of new layers, in the interface language: the editor page keeps it set from the settings.
    LayerNames names;

    // The identifier of the next new layer; only ever increases.
    int nextId = 1;
    int takeId() { return nextId++; }

    LayerPtr selected() const { return doc.selected(); }
    // The document holds what an exported picture cannot give back (more than one layer, text,
    // an adjustment, a transform, a shadow…) and no project file holds it as it is.
    bool layersUnsaved() const;
    // Work that would be lost if the program ended now: what the recovery copy must keep.
    bool workAtRisk() const { return modified || layersUnsaved(); }
    // A floating piece can always be taken back (undo puts it back where it was lifted).
    bool canUndo() const { return m_history.canUndo() || m_floating; }
    bool canRedo() const { return m_history.canRedo(); }
    const History &history() const { return m_history; }
    History &history() { return m_history; }

    // Records the current document as one undo step, named after the change that follows, and
    // marks it modified. Does not notify. A floating piece is settled first, as its own step.
    void checkpoint(StepName name);
    // Throw HistoryStepError, changing nothing, when the step cannot be read back. While a piece
    // floats, undo puts it down and takes that step back (the layer as before the lift; redo
    // brings the piece's new place back); a piece never moved is only put back. Redo settles it.
    void undo();
    void redo();
    // Goes steps back (negative) or forward (positive) in one change, as many undos or redos
    // would; beyond either end it does nothing.
    void travel(int steps);

    void newDocument(QSizeF size, OptColor background);
    void openImage(const Image &image, const QString &name, const QString &path);
    // Replaces the document with a whole one (a project file, recovered work): history cleared,
    // fresh identifiers from nextId, the selected layer kept; the selection is not kept. Recovered
    // work also gives back the picture path it had.
    // steps: an undo history kept with the document, its layer identifiers as when it was kept,
    // the document's layers then having stepIds.
    void openDocument(Document document, std::optional<QString> projectPath, bool modified,
                      std::optional<QString> picturePath = std::nullopt, KeptHistory steps = {},
                      const std::vector<int> &stepIds = {});
    void setTool(Tool tool);
    void swapColors();

    // The frame of every pixel change: busy while the producer runs; on success one undo step holding
    // the old image, then the new image stored in the layer with that identifier as the document is
    // then. On failure (or when that layer is gone) the error reaches the caller. Changes asked for
    // while one runs wait their turn, in order, each producer starting from what the one before
    // stored: a burst of filters holds one result in progress, never one per request. Busy stays
    // set until the last has ended.
    QFuture<void> editPixels(const std::shared_ptr<ImageLayer> &layer, StepName name,
                             std::function<QFuture<Image>()> producer);


    // Layers (layer_operations.cpp). Positions are document points; "centred" is the document centre.
    void addImage(const Image &image, const QString &name, std::optional<QPointF> at = std::nullopt, bool fit = true);
    std::shared_ptr<TextLayer> addText(const QString &text, std::optional<QPointF> at = std::nullopt);
    std::shared_ptr<ImageLayer> addBlankLayer();
    void duplicateSelected();
    void deleteSelected();
    void select(std::optional<int> id);
    // Hides a shown layer or shows a hidden one: one undo step.
    void toggleVisibility(int id);
    void selectNextLayer(int step);
    void reorder(int from, int to);
    void moveSelected(int step);
    void selectedToFront();
    void selectedToBack();
    void centerSelected();
    void fitSelected();
    void transformSelected(bool flipH = false, bool flipV = false, double rotate = 0);
    // These four render first and change the document only then: when the rendering fails they
    // throw RenderError (naming what failed) and the document and history are as they were.
    void mergeDown();
    void flattenAll();
    void rasterizeSelected();
    void bakeAdjust();

    // The whole document (document_operations.cpp). Layers are moved and scaled, never resampled.
    void resizeDocument(QSizeF size, bool scaleLayers);
    void cropTo(const QRectF &rect);
    void applyCrop();
    void autoCrop();
    void flipDocument(bool horizontal);
    void rotateDocument(int quarterTurns);
    // Does nothing when width is above largestOuterFrame: the frame layer would be larger than
    // the largest picture we open, and no project could keep it.
    void outerFrame(double width, OptColor color);
    static double largestOuterFrame(QSizeF docSize);
    // Runs a pixel filter on the selected image layer, limited to the selection; value goes to the
    // filters that take one (the exponent of "gamma"). Does nothing on a text layer or without a
    // layer. An unknown key fails with UnknownFilterError, with nothing recorded or changed.
    QFuture<void> runFilter(const QString &key, double value = 1);

    // Selection and clipboard (selection_operations.cpp, clipboard_operations.cpp).
    void selectAll();
    void deselect();
    void invertSelection();
    void growSelection(double amount);
    void selectLayerShape();
    void addSelection(const QPainterPath &path, bool add, bool subtract);
    void moveSelection(QPointF offset);
    LayerPtr hitTest(QPointF point) const;
    // The top-most shown layer that shows something there: an image layer only where its pixel
    // is not transparent, a text layer anywhere in its box.
    LayerPtr hitTestPainted(QPointF point) const;
    std::shared_ptr<ImageLayer> paintTarget();
    QFuture<void> fillSelection(Color color);
    QFuture<void> eraseSelection();
    QFuture<void> strokeAndFill(OptColor fill, OptColor stroke, double width);
    // False when there is nothing to copy; throws RenderError when the region cannot be rendered,
    // leaving the clipboard as it was.
    bool copy(bool merged = false);
    QFuture<void> cut();
    // Pastes another program's picture (fitted, centred) when the system clipboard holds one newer
    // than our last copy, otherwise the internal clip at its place; nothing when neither exists.
    // Throws PasteRefusedError (the document unchanged) when that picture cannot be read or is
    // larger than the largest we open.
    void paste();
    bool canPaste() const;

    // A floating piece (floating_operations.cpp): the selection's pixels lifted out of the selected
    // image layer, placed like a layer (moved, scaled, turned, mirrored) without resampling, then
    // put down into that layer as one undo step, sampled once. While it floats the document keeps
    // the layer as it was; shownLayers() is what to draw. Every other change of the layers or the
    // selection, undo, redo, a new document and a change of tool settle it first (settleFloating).
    bool canLift() const;
    // Lifts the pixels under the selection out of the selected visible image layer: cut, leaving a
    // transparent hole, or copied when duplicate. Not an undo step. False when there is nothing
    // to lift (no selection, not a visible image layer, a pixel operation running, the selection
    // beside the layer). Throws RenderError without memory, nothing changed.
    bool liftSelection(bool duplicate);
    const FloatingPiece *floating() const { return m_floating ? &*m_floating : nullptr; }
    // The piece's placement becomes placement's x, y, scale, rotation and flips; the selection
    // follows the piece.
    void placeFloating(const LayerBase &placement);
    void moveFloating(QPointF offset);
    // Mirrors the piece in its own frame, lifting the selection first when nothing floats.
    void flipFloating(bool horizontal);
    // Puts the piece down into its layer, sampled once from the lifted pixels (copied as they are
    // when only moved by whole pixels), as one undo step; the selection stays where the piece took
    // it. A piece never moved is put back instead: false, no step. Pixels beyond the layer's edges
    // are dropped. Throws RenderError without memory, the piece still floating.
    bool commitFloating();
    // The layer and the selection as they were before the lift; no undo step.
    void cancelFloating();
    // What other operations do first: commitFloating, and when even that cannot be done, the piece
    // put back. True when a step was recorded.
    bool settleFloating();
    // The layers as the canvas shows them: once a floating piece has been moved, its layer with
    // the hole in its place and the piece right above it.
    LayerList shownLayers() const;
    Document shownDocument() const;

    // Tells every screen that what may have changed; screens that wrote into a layer or the
    // options call it themselves. When the document may have changed, every text layer's
    // layoutSize is measured again first (measureText): this is where layout sizes are refreshed,
    // so geometry, hit tests and handles see the text as it will be drawn.
    void notify(Changes what = allChanges);

signals:
    void changed(lumetra::Changes what);
    // A new, opened or recovered document took the place of the last one; changed() follows.
    void documentReplaced();

private:
    // The end of editPixels: the new image stored as one undo step, or the reason it cannot be.
    void storePixels(int layerId, const Image &image, const StepName &name);
    void endBusy();
    // Starts the waiting pixel changes in turn, each once the one before has ended.
    void runPixelJobs();
    // Undo or redo through take; a step that cannot be restored leaves everything unchanged.
    void step(const std::function<std::optional<Document>()> &take);
    void resetDocument(QSizeF size, OptColor background);
    std::shared_ptr<ImageLayer> imageLayerById(int id) const
    {
        return std::dynamic_pointer_cast<ImageLayer>(doc.layerById(id));
    }
    // The parts of addImage and resizeDocument that other operations share: no checkpoint, no notice.
    void insertImageLayer(const Image &image, const QString &name, std::optional<QPointF> at, bool fit);
    void resizeWithoutNotice(QSizeF size, bool scaleLayers);
    // Position of the selected layer in layers, or -1.
    int selectedIndex() const { return doc.selectedId ? doc.indexOf(*doc.selectedId) : -1; }
    // An exact copy with a new identifier and the given name.
    LayerPtr copyLayer(const Layer &layer, const QString &name);
    // A new image layer centred on the document.
    std::shared_ptr<ImageLayer> centredLayer(const Image &image, const QString &name);
    // Draws on the layer's image through editPixels, in document coordinates.
    QFuture<void> drawOnImageLayer(const std::shared_ptr<ImageLayer> &layer, StepName name,
                                   std::function<void(QPainter &)> draw, std::optional<QPainterPath> clip);

    struct PixelJob {
        std::shared_ptr<ImageLayer> layer;
        StepName name;
        std::function<QFuture<Image>()> producer;
        std::shared_ptr<QPromise<void>> promise;
    };
    std::deque<PixelJob> m_pixelJobs;
    bool m_pixelJobRunning = false;

    History m_history;
    TextMeasures m_textMeasures;
    std::optional<FloatingPiece> m_floating;
};

// Raised by undo and redo when the step cannot be restored; the document is as it was.
class HistoryStepError : public std::runtime_error {
public:
    explicit HistoryStepError(const std::string &reason)
        : std::runtime_error("this step cannot be restored: " + reason) {}
};

// Raised when a pixel operation completes after its layer left the document.
class LayerGoneError : public std::runtime_error {
public:
    LayerGoneError() : std::runtime_error("the layer no longer exists") {}
};

} // namespace lumetra
