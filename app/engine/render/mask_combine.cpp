#include "render/mask_combine.h"

#include "render/flood_fill.h"
#include "render/mask_trace.h"
#include "render/wand.h"

#include <QImage>
#include <QPainter>

namespace lumetra {

namespace {

// Beyond this many pixels the selection is combined as outlines instead (a selection far larger
// than the layer's grid, such as a tiny scaled-down layer under a whole-document selection).
constexpr qint64 kMaxGridPixels = qint64(1) << 27;

// The wand region joined with or cut from the rasterised selection, on a grid whose pixel (0, 0)
// is the layer's pixel grid.topLeft(); pixel centres inside the path count as inside.
FillMask combined(const FillMask &wand, int width, int height, const QPainterPath &selectionPixels, QRect grid, bool add)
{
    QImage raster(grid.size(), QImage::Format_Grayscale8);
    raster.fill(0);
    {
        QPainter p(&raster);
        p.translate(-grid.topLeft());
        p.fillPath(selectionPixels, Qt::white);
    }
    FillMask out(size_t(grid.width()) * size_t(grid.height()));
    for (int y = 0; y < grid.height(); ++y) {
        const uchar *row = raster.constScanLine(y);
        std::uint8_t *dst = out.data() + size_t(y) * size_t(grid.width());
        const int iy = y + grid.top();
        const std::uint8_t *wandRow = iy >= 0 && iy < height ? wand.data() + size_t(iy) * size_t(width) : nullptr;
        for (int x = 0; x < grid.width(); ++x) {
            const int ix = x + grid.left();
            const bool inWand = wandRow && ix >= 0 && ix < width && wandRow[ix];
            const bool inSelection = row[x] >= 128;
            dst[x] = add ? (inSelection || inWand) : (inSelection && !inWand);
        }
    }
    return out;
}

} // namespace

QPainterPath wandSelection(const ImageLayer &layer, QPointF seed, double tolerance,
                           const std::optional<QPainterPath> &selection, bool add, bool subtract)
{
    if (!selection || !(add || subtract))
        return magicWand(layer, seed, tolerance);
    const int w = layer.image.width(), h = layer.image.height();
    const QTransform toPixels = layer.docToPixels();
    const QPainterPath selectionPixels = toPixels.map(*selection);
    const QRect grid = QRect(0, 0, w, h) | selectionPixels.boundingRect().toAlignedRect();
    if (grid.isEmpty() || qint64(grid.width()) * grid.height() > kMaxGridPixels) {
        const QPainterPath region = magicWand(layer, seed, tolerance);
        return add ? selection->united(region) : selection->subtracted(region);
    }
    const FillMask wand = floodMask(pixelBytes(layer.image), w, h, seedIndex(seed.x()), seedIndex(seed.y()), tolerance);
    const FillMask mask = wand.empty() && w * h > 0 ? FillMask(size_t(w) * size_t(h), 0) : wand;
    const QPainterPath outline = traceMask(combined(mask, w, h, selectionPixels, grid, add), grid.width(), grid.height());
    QPainterPath mapped = (QTransform::fromTranslate(grid.left(), grid.top()) * toPixels.inverted()).map(outline);
    mapped.setFillRule(Qt::WindingFill);
    return mapped;
}

} // namespace lumetra
