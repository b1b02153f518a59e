#pragma once
// Document pixels shown as squares on an enlarged view (nearest neighbour): each device pixel of the
// zoomed grid shows the document pixel under its centre. The canvas's pixel grid draws its lines
// on the same edges, so lines and squares always meet.

#include <QImage>
#include <QRect>

namespace lumetra {

// The document pixel that device pixel `device` of the zoomed grid shows (along one axis).
int crispSource(int device, double zoom);
// The first device pixel of the zoomed grid that shows document pixel `pixel` (along one axis).
int crispEdge(int pixel, double zoom);

// The document pixels (within docGrid, the document's own pixel grid) that `region` of the zoomed
// grid shows.
QRect crispSourceRect(QRect region, double zoom, QRect docGrid);

// Fills `area` of `target` (a QImage in ARGB32 premultiplied or RGB32 whose pixel (0, 0) is
// `targetRegion`'s top-left, in the zoomed grid) with the document pixels of `source` (Image::kFormat,
// covering `sourceRegion` of docGrid) each enlarged `zoom` times. Rows run on the kept helper threads.
void enlargeCrisp(QImage &target, QRect targetRegion, QRect area, const QImage &source, QRect sourceRegion,
                  double zoom, QRect docGrid);

} // namespace lumetra
