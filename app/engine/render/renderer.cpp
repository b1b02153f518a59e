#include "render/renderer.h"

#include "models/blend_modes.h"
#include "render/color_matrix.h"
#include "render/compositor.h"
#include "render/gaussian_blur.h"
#include "render/text_painter.h"

#include <QPaintDevice>
#include <functional>
#include <cmath>

namespace lumetra {

namespace {

// Where the layers land: the surface's image, document → device pixels, and the device clip.
struct Target {
    QPainter &surface;
    QImage &pixels;
    QTransform toDevice;
    QRect clip;
};

// How a whole layer's offscreen buffer goes onto the target.
struct LayerPaint {
    double opacity;
    BlendMode mode;
};

LayerPaint layerPaint(const Layer &layer) { return {layer.opacity, blendModeFor(layer.blend)}; }

// Rotation with exact zeros at quarter turns, so a half turn and a double flip give the same matrix.
QTransform rotation(double radians)
{
    auto snap = [](double v) { return std::abs(v) < 1e-12 ? 0.0 : v; };
    const double c = snap(std::cos(radians)), s = snap(std::sin(radians));
    return QTransform(c, s, -s, c, 0, 0);
}

// Layer local space → document space: translate, rotate, scale, then mirror (the mirror applies
// to points first). offset moves the layer in document space.
QTransform layerTransform(const Layer &layer, QPointF offset = {})
{
    QTransform t = QTransform::fromScale(layer.scale, layer.scale) * rotation(layer.rotation)
                   * QTransform::fromTranslate(layer.x + offset.x(), layer.y + offset.y());
    if (layer.flipH || layer.flipV)
        t = QTransform::fromScale(layer.flipH ? -1 : 1, layer.flipV ? -1 : 1) * t;
    return t;
}

void applyLayerTransform(QPainter &surface, const Layer &layer, QPointF offset = {})
{
    surface.setTransform(layerTransform(layer, offset), true);
}

// The factor by which a transform scales lengths (its uniform part): blur sigmas scale with it.
double lengthScale(const QTransform &t)
{
    return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

// Device pixels whose content a blur of sigma can carry into the clip.
int blurMargin(double sigma) { return sigma > 0 ? int(std::ceil(4 * sigma)) + 1 : 0; }

long roundAway(double v) { return std::lround(v); }

QRect deviceClip(const QPainter &surface, const QImage &pixels, const QTransform &toDevice, QSizeF size)
{
    const QRectF doc = toDevice.mapRect(QRectF(QPointF(0, 0), size));
    // Document edges round like the exported image's size: a half-covered pixel counts.
    QRect clip(QPoint(int(roundAway(doc.left())), int(roundAway(doc.top()))),
               QPoint(int(roundAway(doc.right())) - 1, int(roundAway(doc.bottom())) - 1));
    clip &= pixels.rect();
    if (surface.hasClipping())
        clip &= toDevice.mapRect(surface.clipBoundingRect()).toAlignedRect();
    return clip;
}

// A transparent working buffer covering a device rectangle.
QImage newBuffer(const QRect &region) { return Image::newPixels(region.width(), region.height()); }

void drawInto(QImage &buffer, const QRect &region, const QTransform &localToDevice,
              const std::function<void(QPainter &)> &draw)
{
    QPainter p(&buffer);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(localToDevice * QTransform::fromTranslate(-region.left(), -region.top()));
    draw(p);
}

// An integer translation with nothing to filter: the image's pixels go straight onto the target.
bool compositeDirectly(Target &t, const ImageLayer &layer, const QTransform &toDevice, LayerPaint paint)
{
    if (toDevice.type() > QTransform::TxTranslate)
        return false;
    const double left = toDevice.dx() - layer.image.width() / 2.0;
    const double top = toDevice.dy() - layer.image.height() / 2.0;
    if (left != std::floor(left) || top != std::floor(top) || std::abs(left) > 1e9 || std::abs(top) > 1e9)
        return false;
    composite(t.pixels, layer.image.qimage(), QPoint(int(left), int(top)), compositeOpFor(paint.mode),
              paint.opacity, t.clip);
    return true;
}

// An image layer, in its own offscreen buffer bounded by its rectangle grown by 3 × blur: drawn,
// blurred, colour-adjusted, then composited with its opacity and blend mode.
void paintImage(Target &t, const ImageLayer &layer)
{
    if (layer.image.isNull())
        return;
    const LayerPaint paint = layerPaint(layer);
    const QTransform toDevice = layerTransform(layer) * t.toDevice;
    const double blur = std::max(0.0, layer.adjust.blur);
    const bool adjusted = !layer.adjust.neutral();
    if (blur == 0 && !adjusted && compositeDirectly(t, layer, toDevice, paint))
        return;

    const double w = layer.image.width(), h = layer.image.height();
    const double sigma = blur * lengthScale(toDevice);
    const int margin = blurMargin(sigma);
    const QRect bounds = toDevice.mapRect(QRectF(-w / 2, -h / 2, w, h).adjusted(-3 * blur, -3 * blur, 3 * blur, 3 * blur))
                             .toAlignedRect();
    const QRect region = bounds & t.clip.adjusted(-margin, -margin, margin, margin);
    if (region.isEmpty())
        return;
    QImage buffer = newBuffer(region);
    drawInto(buffer, region, toDevice, [&](QPainter &p) { p.drawImage(QPointF(-w / 2, -h / 2), layer.image.qimage()); });
    gaussianBlur(buffer, sigma);
    if (adjusted)
        applyColorMatrix(buffer, matrixFor(layer.adjust));
    composite(t.pixels, buffer, region.topLeft(), compositeOpFor(paint.mode), paint.opacity, t.clip);
}

// The alpha channel of a premultiplied RGBA buffer as a coverage mask.
QImage alphaOf(const QImage &buffer)
{
    QImage mask(buffer.size(), QImage::Format_Alpha8);
    for (int y = 0; y < buffer.height(); ++y) {
        const uchar *src = buffer.constScanLine(y);
        uchar *dst = mask.scanLine(y);
        for (int x = 0; x < buffer.width(); ++x)
            dst[x] = src[x * 4 + 3];
    }
    return mask;
}

// The layer's silhouette, moved by the shadow offset in document space, tinted with the shadow
// colour, blurred with sigma shadowBlur / 2 and drawn source-over with the layer's opacity.
void paintShadow(Target &t, Layer &layer)
{
    const Color tint = *layer.shadowColor;
    const QTransform toDevice = layerTransform(layer, QPointF(layer.shadowDx, layer.shadowDy)) * t.toDevice;
    // The shadow layer is opened before the layer's placement: its blur follows the document.
    const double sigma = std::max(0.0, layer.shadowBlur / 2) * lengthScale(t.toDevice);
    const int margin = blurMargin(sigma);
    QRect region = t.clip.adjusted(-margin, -margin, margin, margin);
    if (const ImageLayer *image = layer.asImage()) {
        const double w = image->image.width(), h = image->image.height();
        region &= toDevice.mapRect(QRectF(-w / 2, -h / 2, w, h)).toAlignedRect();
    }
    if (region.isEmpty())
        return;
    QImage buffer = newBuffer(region);
    drawInto(buffer, region, toDevice, [&](QPainter &p) {
        if (const ImageLayer *image = layer.asImage())
            p.drawImage(QPointF(-image->image.width() / 2.0, -image->image.height() / 2.0), image->image.qimage());
        else if (TextLayer *text = layer.asText())
            paintText(p, *text);
    });
    QImage mask = alphaOf(buffer);
    blurMask(mask, sigma);
    compositeTinted(t.pixels, mask, region.topLeft(), tint, layerPaint(layer).opacity, t.clip);
}

// Text draws itself with the painter, clipped to the document.
void paintTextLayer(Target &t, TextLayer &layer)
{
    t.surface.save();
    applyLayerTransform(t.surface, layer);
    paintText(t.surface, layer);
    t.surface.restore();
}

void paintOnImage(QPainter &surface, QImage &pixels, OptColor background, const LayerList &layers, QSizeF size)
{
    const QTransform toDevice = surface.combinedTransform();
    Target t{surface, pixels, toDevice, deviceClip(surface, pixels, toDevice, size)};
    if (t.clip.isEmpty())
        return;
    surface.save();
    // Clip in device pixels, exactly where the buffers are composited.
    const QTransform world = surface.worldTransform();
    surface.setWorldTransform(QTransform());
    surface.setClipRect(t.clip, Qt::IntersectClip);
    if (background) {
        surface.setCompositionMode(QPainter::CompositionMode_SourceOver);
        surface.fillRect(t.clip, toQColor(*background));
    }
    surface.setWorldTransform(world);
    for (const LayerPtr &layer : layers) {
        if (!layer || !layer->visible || !(layer->opacity > 0))
            continue;
        if (layer->shadowColor)
            paintShadow(t, *layer);
        if (const ImageLayer *image = layer->asImage())
            paintImage(t, *image);
        else if (TextLayer *text = layer->asText())
            paintTextLayer(t, *text);
    }
    surface.restore();
}

} // namespace

void paintDocument(QPainter &surface, OptColor background, const LayerList &layers, QSizeF size)
{
    QPaintDevice *device = surface.device();
    if (!device)
        return;
    QImage *target = device->devType() == QInternal::Image ? static_cast<QImage *>(device) : nullptr;
    if (target && target->format() == Image::kFormat) {
        paintOnImage(surface, *target, background, layers, size);
        return;
    }
    // Another surface: compose on a working copy in our format (starting from the surface's own
    // pixels when they can be read, so blend modes see what is under them), then put it back.
    QRect area(0, 0, device->width(), device->height());
    if (surface.hasClipping())
        area &= surface.combinedTransform().mapRect(surface.clipBoundingRect()).toAlignedRect();
    if (area.isEmpty())
        return;
    QImage work = target ? target->copy(area).convertToFormat(Image::kFormat)
                         : Image::newPixels(area.width(), area.height());
    if (work.isNull())
        return;
    {
        QPainter p(&work);
        p.setTransform(surface.combinedTransform() * QTransform::fromTranslate(-area.left(), -area.top()));
        paintOnImage(p, work, background, layers, size);
    }
    surface.save();
    surface.resetTransform();
    surface.setCompositionMode(target ? QPainter::CompositionMode_Source : QPainter::CompositionMode_SourceOver);
    surface.drawImage(area.topLeft(), work);
    surface.restore();
}

Image renderToImage(OptColor background, const LayerList &layers, QSizeF size)
{
    const long w = std::lround(size.width()), h = std::lround(size.height());
    if (w <= 0 || h <= 0 || w > 1 << 16 || h > 1 << 16)
        return {};
    QImage pixels = Image::newPixels(int(w), int(h));
    if (pixels.isNull())
        return {};
    {
        QPainter p(&pixels);
        paintDocument(p, background, layers, size);
    }
    return Image(pixels);
}

} // namespace lumetra
