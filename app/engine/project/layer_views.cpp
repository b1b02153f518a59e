#include "project/layer_views.h"

#include "render/raster.h"
#include "render/renderer.h"
#include "render/text/text_painter.h"

#include <cmath>

namespace lumetra {

namespace {

bool isWhole(double v) { return std::floor(v) == v; }

} // namespace

bool sourceIsView(const ImageLayer &layer)
{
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
    const LayerPtr alone = layer.copy();
    alone->opacity = 1;
    alone->blend = BlendMode::normal;
    alone->visible = true;
    if (TextLayer *text = alone->asText())
        text->layoutSize = measureText(*text);
    const Image drawn = renderToImage(std::nullopt, LayerList{alone}, docSize);
    const QRect area = alphaBounds(drawn.qimage());
    if (area.isEmpty())
        return {Image(Image::newPixels(1, 1)), QPoint(0, 0)};
    return {Image(drawn.qimage().copy(area)), area.topLeft()};
}

} // namespace lumetra
