#pragma once
// Retouching inside an area: a picture drawn over an image's pixels (source-over) where an
// anti-aliased area covers them, and nowhere else. Only the tiles the area touches are asked for
// their overlay and visited, so a thin stroke across a large image costs its own pixels, not those
// of its bounding box.

#include "models/image.h"

#include <QPainterPath>
#include <functional>
#include <optional>
#include <vector>

namespace lumetra {

// What to draw over a run of tiles: pixel (x, y) of the image is covered by pixel (x, y) − origin
// of picture (premultiplied RGBA8888); beyond the picture nothing is drawn.
struct Overlay {
    QImage picture;
    QPoint origin;
};

// Tiles are this many pixels square.
constexpr int kOverlayTile = 128;

// A new image: image with overlayFor(run)'s picture drawn over it inside area and clip (pixel
// space, each by its fill rule; their coverages multiply). The area is visited in bands of tiles;
// overlayFor is called once per run of consecutive touched tiles of a band, with the run cut to the
// image. It reads the image as it was, never the result being built, and may be called from
// several threads at once.
Image drawOverArea(const Image &image, const QPainterPath &area, const std::function<Overlay(const QRect &run)> &overlayFor,
                   const std::optional<QPainterPath> &clip = std::nullopt);

// Calls work(band) for every band in [0, count) on the machine's cores; bands must write disjoint
// pixels. The first failure of any band is rethrown here once all have stopped.
void forEachBand(int count, const std::function<void(int band)> &work);

// An area split into its subpaths, to rasterise only those that reach a rectangle: a filled subpath
// is closed, so one wholly outside the rectangle adds nothing to its pixels by either fill rule.
class SubpathIndex {
public:
    explicit SubpathIndex(const QPainterPath &path);
    // The subpaths that can reach pixels of rect, as one path with the whole path's fill rule.
    QPainterPath reaching(const QRect &rect) const;

private:
    struct Part {
        QPainterPath path;
        QRectF bounds;
    };
    std::vector<Part> m_parts;
    Qt::FillRule m_rule;
};

} // namespace lumetra
