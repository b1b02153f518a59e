/*
 * Tells whether an image layer's own pixels can stand for its appearance on the page, and renders
 * any layer alone, cropped to what it paints. sourceOffset gives the top left corner for a layer
 * that sourceIsView accepts; renderLayerView returns its corner together with the pixels.
 */
#include "services/project/layer_views.h"

#include "render/renderer.h"
#include "render/text/text_painter.h"

#include <cmath>

namespace lumetra {

namespace {

bool isWhole(double v) { return std::floor(v) == v; }

// The smallest rectangle holding every pixel with some alpha; empty when there is none.
QRect paintedArea(const QImage &image)
{
    // The edges start crossed, so the first painted pixel sets all four; right still at -1 means
    // nothing was painted.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            if (reinterpret_cast<const uchar *>(row + x)[3] != 0) {
                if (first < 0)
                    first = x;
                last = x;
            }
        if (first < 0)
            continue;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

bool sourceIsView(const ImageLayer &layer)
{
    // x and y are the layer's centre. A layer 101 wide at x = 50.5 starts at 0 and passes; at x =
    // 50 it would start at -0.5, between pixels, and is refused.
    const QSizeF size = layer.contentSize();
    return layer.scale == 1 && layer.rotation == 0 && !layer.flipH && !layer.flipV && layer.adjust.isDefault() &&
           !layer.shadowColor && isWhole(layer.x - size.width() / 2) && isWhole(layer.y - size.height() / 2);
}

QPoint sourceOffset(const ImageLayer &layer)
{
    return QPoint(int(std::lround(layer.x - layer.image.width() / 2.0)),
                  int(std::lround(layer.y - layer.image.height() / 2.0)));
}

LayerView renderLayerView(const Layer &layer, QSizeF docSize)
{
    // The changes go to a copy, so the document's layer keeps its own opacity, blend mode and
    // visibility.
    const LayerPtr alone = layer.copy();
    alone->opacity = 1;
    alone->blend = BlendMode::normal;
    alone->visible = true;
    if (TextLayer *text = alone->asText())
        text->layoutSize = measureText(*text);
    const Image drawn = renderToImage(std::nullopt, LayerList{alone}, docSize);
    const QRect area = paintedArea(drawn.qimage());
    // A layer that paints nothing still yields a 1 × 1 picture at the origin, so the result is not
    // an empty image.
    if (area.isEmpty())
        return {Image(Image::newPixels(1, 1)), QPoint(0, 0)};
    return {Image(drawn.qimage().copy(area)), area.topLeft()};
}

} // namespace lumetra
