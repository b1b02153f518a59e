/*
 * Renders a layer, or its drop shadow, as a picture of its own with the canvas offset at which to
 * place it. Both renderings change a copy of the layer, draw that copy alone on a transparent
 * canvas and trim the result to its painted pixels. For an image layer, sourceIsView tells whether
 * the rendering can be spared and the image's own pixels placed at sourceOffset instead.
 */
#include "project/layer_views.h"

#include "render/gaussian_blur.h"
#include "render/raster.h"
#include "render/renderer.h"
#include "render/text/text_painter.h"

#include <cmath>

namespace lumetra {

namespace {

bool isWhole(double v) { return std::floor(v) == v; }

LayerView cutToPixels(const QImage &drawn)
{
    const QRect area = alphaBounds(drawn);
    if (area.isEmpty())
        return {Image(Image::newPixels(1, 1)), QPoint(0, 0)};
    return {Image(drawn.copy(area)), area.topLeft()};
}

} // namespace

bool sourceIsView(const ImageLayer &layer)
{
    const QSizeF size = layer.contentSize();
    // A layer's x and y are its centre, so the corner must come out whole: a width of 5 at x=10.5
    // starts at 8 and passes, at x=10 it starts at 7.5 and would be resampled.
    return layer.scale == 1 && layer.rotation == 0 && !layer.flipH && !layer.flipV && layer.adjust.isDefault() &&
           isWhole(layer.x - size.width() / 2) && isWhole(layer.y - size.height() / 2);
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
    alone->shadowColor = std::nullopt;
    // The copy's layout size is measured afresh before drawing.
    if (TextLayer *text = alone->asText())
        text->layoutSize = measureText(*text);
    return cutToPixels(renderToImage(std::nullopt, LayerList{alone}, docSize).qimage());
}

LayerView renderShadowView(const Layer &layer, QSizeF docSize)
{
    if (!layer.shadowColor)
        return cutToPixels(QImage());
    // The blur's standard deviation is half the layer's blur value. A blur of 10 gives sigma 5 and
    // a margin of 21, so the canvas grows by 42 each way.
    const double sigma = layer.shadowBlur / 2;
    // Drawn on a canvas grown by what the blur carries, so that the silhouette beyond the document
    // still shades its edge.
    const int margin = sigma > 0 ? int(std::ceil(4 * sigma)) + 1 : 0;
    const LayerPtr silhouette = layer.copy();
    silhouette->opacity = 1;
    silhouette->blend = BlendMode::normal;
    silhouette->visible = true;
    // Otherwise the silhouette would be drawn with a shadow of its own.
    silhouette->shadowColor = std::nullopt;
    silhouette->x += layer.shadowDx + margin;
    silhouette->y += layer.shadowDy + margin;
    if (ImageLayer *image = silhouette->asImage())
        image->adjust = Adjust{}; // the shadow is the image's own silhouette
    if (TextLayer *text = silhouette->asText())
        text->layoutSize = measureText(*text);
    const Image drawn = renderToImage(std::nullopt, LayerList{silhouette},
                                      docSize + QSizeF(2 * margin, 2 * margin));
    // Only coverage matters from here on; the colour comes from the tint.
    QImage mask = drawn.qimage().convertToFormat(QImage::Format_Alpha8);
    blurMask(mask, sigma);
    const int w = int(std::lround(docSize.width())), h = int(std::lround(docSize.height()));
    QImage tinted = Image::newPixels(w, h);
    const Color tint = *layer.shadowColor;
    // Divided twice by 255, once for the tint's alpha and once for the coverage byte, so that a
    // below lies in 0 to 1. Full coverage with tint alpha 128 gives about 0.502: alpha is stored
    // as 128 and a red of 200, premultiplied, as 100.
    const double strength = alphaOf(tint) / 255.0 / 255.0;
    const double rgb[3] = {double(redOf(tint)), double(greenOf(tint)), double(blueOf(tint))};
    // Reading from margin onwards undoes the shift given to the silhouette. The mask's size is
    // checked too, so rounding of the canvas size cannot lead beyond its rows.
    for (int y = 0; y < h && y + margin < mask.height(); ++y) {
        const uchar *coverage = mask.constScanLine(y + margin) + margin;
        uchar *out = tinted.scanLine(y);
        for (int x = 0; x < w && x + margin < mask.width(); ++x) {
            const double a = coverage[x] * strength;
            for (int c = 0; c < 3; ++c)
                out[x * 4 + c] = uchar(std::lround(rgb[c] * a));
            out[x * 4 + 3] = uchar(std::lround(255 * a));
        }
    }
    return cutToPixels(tinted);
}

double shadowOpacity(const Layer &layer)
{
    // For text the opacity applies twice: 0.5 gives 0.25, where an image layer gives 0.5.
    const double opacity = std::min(layer.opacity, 1.0);
    return layer.asText() ? opacity * opacity : opacity;
}

} // namespace lumetra
