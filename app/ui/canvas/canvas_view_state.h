#pragma once
// The canvas's view transform and the gesture in progress. No widget: the editor page reaches it to
// zoom and to show the zoom and pointer position; the canvas view routes events into it.
//
// A canvas point p and a document point d correspond when p = origin + d × zoom.

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <optional>
#include <vector>

namespace lumetra {

class CanvasViewState : public QObject {
    Q_OBJECT
public:
    static constexpr double kMinZoom = 0.02;
    static constexpr double kMaxZoom = 32;
    static constexpr double kMaxFitZoom = 8;
    static constexpr double kFitMargin = 30; // canvas pixels on each side
    static constexpr double kWheelStep = 1.12;

    // The gesture in progress.
    // lift: a press inside the selection with the move tool, which lifted the selected pixels into
    // a floating piece; it becomes a move once the pointer goes beyond a click's reach, and a
    // release before that puts the piece back. move, scale and rotate act on the piece while one
    // floats.
    enum class Drag { none, pan, move, scale, rotate, moveSel, rect, lasso, paint, shape, lift };

    explicit CanvasViewState(QObject *parent = nullptr) : QObject(parent) {}

    QPointF toScreen(QPointF doc) const { return origin + doc * zoom; }
    QPointF toDoc(QPointF screen) const { return (screen - origin) / zoom; }

    // Zooms to z (clamped) keeping the document point under `around` (canvas; default the centre).
    void zoomTo(double z, std::optional<QPointF> around = std::nullopt);
    void zoomBy(double factor, std::optional<QPointF> around = std::nullopt);
    // Zoom 1 around the centre of the canvas area.
    void actualSize();
    // The whole document centred with a margin, never enlarged beyond kMaxFitZoom. Does nothing
    // while the canvas area is empty.
    void fit();
    // A wheel step around the pointer: away from the user zooms in, anything else zooms out.
    void wheel(double deltaY, QPointF around);

    // A new layout or document size. The document is fitted when its size differs from the one
    // of the last fit (new document, resize, crop, quarter turn, first layout). A window resize
    // keeps a view the user zoomed or panned; a view still as fitted stays fitted, so a window the
    // window manager maximises after the first layout still shows the whole document centred.
    void layout(QSizeF viewSize, QSizeF docSize);

    // Sets the pointer's document position (none when it left the canvas) and tells listeners.
    void setHover(std::optional<QPointF> doc);
    // The same without telling listeners (the gesture under way tells them once).
    void placeHover(std::optional<QPointF> doc);
    // Origin moved by a pan.
    void setOrigin(QPointF o);

    // Drops the gesture under way and the polygon under construction without committing anything:
    // their points belong to a document that is gone. A button still held then does nothing more.
    void abandonGesture();

    // Tells listeners that something they may show changed (zoom, origin, hover, gesture).
    void notify() { emit changed(); }

    double zoom = 1;
    QPointF origin;
    QSizeF viewSize;
    QSizeF docSize;
    QSizeF lastDocSize;
    bool fitted = false; // the view is as fit() left it: no zoom or pan since

    Drag drag = Drag::none;
    QPointF downScreen;
    QPointF downDoc;
    QPointF lastDoc;
    std::optional<QPointF> hoverDoc; // follows the view: always the point under the pointer
    double startScale = 1;
    double startDistance = 1;
    QPointF startOffset;
    bool snapX = false;
    bool snapY = false;
    bool checkpointed = false;
    bool onPiece = false; // the drag places the floating piece (or lifts one), not a layer
    bool rightDown = false;
    bool moved = false;
    std::vector<QPointF> points;
    std::vector<double> pressures; // a pen's pressure at each of points; empty for a mouse
    std::vector<QPointF> polygon;

signals:
    void changed();

private:
    // The view moved under a pointer that stayed still: the point under it is another one.
    void viewMoved();

    std::optional<QPointF> m_hoverScreen; // where the pointer is, in canvas pixels
};

} // namespace lumetra
