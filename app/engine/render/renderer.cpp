#include "render/renderer.h"

#include "render/color_matrix.h"
#include "render/compositor.h"
#include "render/device_rect.h"
#include "render/renderer_internal.h"
#include "render/gaussian_blur.h"
#include "render/render_error.h"
#include "render/text/text_painter.h"
#include "render/text/text_scratch.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace lumetra {

namespace {

// Where the layers land: the surface's image, document → device pixels, and the device clip.
struct Target {
    QImage &pixels;
    QTransform toDevice;
    QRect clip;
};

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

// The factor by which a transform scales lengths (its uniform part): blur sigmas scale with it.
double lengthScale(const QTransform &t)
{
    return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

// A blur sigma in device pixels, held where the arithmetic stays finite.
double deviceSigma(double sigma) { return sigma > 0 ? std::min(sigma, kDeviceLimit) : 0; }

// Device pixels whose content a blur of sigma can carry into the clip.
int blurMargin(double sigma) { return sigma > 0 ? devicePixels(4 * sigma) + 1 : 0; }

// One edge of the document on the device, rounded like the exported image's size (a half-covered
// pixel counts) and held within the device limit.
int documentEdge(double v) { return int(std::lround(std::clamp(v, -kDeviceLimit, kDeviceLimit))); }

QRect deviceClip(const QPainter &surface, const QImage &pixels, const QTransform &toDevice, QSizeF size)
{
    const QRectF doc = toDevice.mapRect(QRectF(QPointF(0, 0), size));
    if (std::isnan(doc.left()) || std::isnan(doc.top()) || std::isnan(doc.right()) || std::isnan(doc.bottom()))
        return {};
    QRect clip(QPoint(documentEdge(doc.left()), documentEdge(doc.top())),
               QPoint(documentEdge(doc.right()) - 1, documentEdge(doc.bottom()) - 1));
    clip &= pixels.rect();
    if (surface.hasClipping())
        clip &= alignedDeviceRect(toDevice.mapRect(surface.clipBoundingRect()));
    return clip;
}

// The device pixels a blurred buffer must hold: the source that can reach the clip and the part of
// the clip the blurred result can cover. Beyond it the source has nothing that reaches the clip,
// so treating it as transparent changes no shown pixel.
QRect blurRegion(const QRect &source, int margin, const QRect &clip)
{
    return (source & grownDeviceRect(clip, margin)) | (grownDeviceRect(source, margin) & clip);
}

// Refuses buffers beyond what can be held, naming the layer: a layer is never left out silently.
void checkBufferSize(const QRect &region, const Layer &layer)
{
    if (qint64(region.width()) * region.height() > kMaxRenderPixels)
        throw RenderError(QStringLiteral("the layer \u201c%1\u201d needs %2 \u00d7 %3 pixels to render, more than can be held")
                              .arg(layer.name)
                              .arg(region.width())
                              .arg(region.height()));
}

[[noreturn]] void outOfMemory(const QRect &region, const Layer &layer)
{
    throw RenderError(QStringLiteral("out of memory rendering the layer \u201c%1\u201d (%2 \u00d7 %3 pixels)")
                          .arg(layer.name)
                          .arg(region.width())
                          .arg(region.height()));
}

// A transparent working buffer covering a device rectangle.
QImage newBuffer(const QRect &region, const Layer &layer)
{
    checkBufferSize(region, layer);
    QImage buffer = Image::newPixels(region.width(), region.height());
    if (buffer.isNull())
        outOfMemory(region, layer);
    return buffer;
}

void drawInto(QImage &buffer, const QRect &region, const QTransform &localToDevice,
              const std::function<void(QPainter &)> &draw)
{
    QPainter p(&buffer);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(localToDevice * QTransform::fromTranslate(-region.left(), -region.top()));
    draw(p);
}

// Where an image layer lands when its pixels go straight onto the target: no blur or colour
// adjustment, drawn by an integer translation. Nullopt when they need filtering first.
std::optional<QPoint> placeAsItIs(const ImageLayer &layer, const QTransform &toDevice)
{
    if (layer.adjust.blur > 0 || !layer.adjust.neutral() || toDevice.type() > QTransform::TxTranslate)
        return std::nullopt;
    const double left = toDevice.dx() - layer.image.width() / 2.0;
    const double top = toDevice.dy() - layer.image.height() / 2.0;
    if (left != std::floor(left) || top != std::floor(top) || std::abs(left) > 1e9 || std::abs(top) > 1e9)
        return std::nullopt;
    return QPoint(int(left), int(top));
}

bool compositeDirectly(Target &t, const ImageLayer &layer, const QTransform &toDevice)
{
    const std::optional<QPoint> at = placeAsItIs(layer, toDevice);
    if (at)
        composite(t.pixels, layer.image.qimage(), *at, compositeOpFor(layer.blend), layer.opacity, t.clip);
    return at.has_value();
}

// A layer whose image goes onto the target as it is, without a shadow, as one picture of a stack;
// nullopt for any other layer.
std::optional<Placed> placedAsItIs(const Target &t, const Layer &layer)
{
    const ImageLayer *image = layer.asImage();
    if (!image || image->image.isNull() || layer.shadowColor)
        return std::nullopt;
    const std::optional<QPoint> at = placeAsItIs(*image, layerTransform(layer) * t.toDevice);
    if (!at)
        return std::nullopt;
    return Placed{&image->image.qimage(), *at, compositeOpFor(layer.blend), layer.opacity};
}

QRectF imageRect(const ImageLayer &layer)
{
    const double w = layer.image.width(), h = layer.image.height();
    return QRectF(-w / 2, -h / 2, w, h);
}

// An image layer, in its own offscreen buffer bounded by its rectangle grown by 3 × blur: drawn
// (or taken from `drawn` when it holds every pixel the buffer needs), blurred, colour-adjusted,
// then composited with its opacity and blend mode.
void paintImage(Target &t, const ImageLayer &layer, const DrawnImage *drawn = nullptr)
{
    if (layer.image.isNull())
        return;
    const QTransform toDevice = layerTransform(layer) * t.toDevice;
    const double blur = layer.adjust.blur > 0 ? layer.adjust.blur : 0;
    const bool adjusted = !layer.adjust.neutral();
    if (compositeDirectly(t, layer, toDevice))
        return;

    const double sigma = deviceSigma(blur * lengthScale(toDevice));
    const QRect source = alignedDeviceRect(toDevice.mapRect(imageRect(layer)));
    const double reach = 3 * blur;
    const QRect bounds = alignedDeviceRect(toDevice.mapRect(imageRect(layer).adjusted(-reach, -reach, reach, reach)));
    const QRect region = blurRegion(source, blurMargin(sigma), t.clip & bounds) & bounds;
    if (region.isEmpty() || (region & t.clip).isEmpty())
        return;
    QImage buffer;
    const QRect needed = region & source;
    if (drawn && !drawn->pixels.isNull() && (needed.isEmpty() || drawn->area.contains(needed))) {
        checkBufferSize(region, layer);
        buffer = drawn->pixels.copy(region.translated(-drawn->area.topLeft())); // transparent beyond it
        if (buffer.isNull())
            outOfMemory(region, layer);
    } else {
        buffer = newBuffer(region, layer);
        drawInto(buffer, region, toDevice, [&](QPainter &p) { p.drawImage(imageRect(layer).topLeft(), layer.image.qimage()); });
    }
    gaussianBlur(buffer, sigma);
    if (adjusted)
        applyColorMatrix(buffer, matrixFor(layer.adjust));
    composite(t.pixels, buffer, region.topLeft(), compositeOpFor(layer.blend), layer.opacity, t.clip);
}

// The alpha channel of a premultiplied RGBA buffer as a coverage mask.
QImage alphaOf(const QImage &buffer)
{
    QImage mask(buffer.size(), QImage::Format_Alpha8);
    if (mask.isNull())
        return mask;
    const int width = buffer.width(); // hoisted: QImage's accessors are not inlined
    for (int y = 0; y < buffer.height(); ++y) {
        const uchar *src = buffer.constScanLine(y);
        uchar *dst = mask.scanLine(y);
        for (int x = 0; x < width; ++x)
            dst[x] = src[x * 4 + 3];
    }
    return mask;
}

// The layer's silhouette, moved by the shadow offset in document space, tinted with the shadow
// colour, blurred with sigma shadowBlur / 2 without bounds and drawn source-over with the layer's
// opacity. A text layer's silhouette is the whole text with its own effects at the layer's
// opacity, so its shadow takes the opacity twice.
DrawnShadow shadowOf(const Target &t, const Layer &layer)
{
    const Color tint = *layer.shadowColor;
    const QTransform toDevice = layerTransform(layer, QPointF(layer.shadowDx, layer.shadowDy)) * t.toDevice;
    // The shadow layer is opened before the layer's placement: its blur follows the document.
    const double sigma = deviceSigma(layer.shadowBlur / 2 * lengthScale(t.toDevice));
    const ImageLayer *image = layer.asImage();
    const TextLayer *text = layer.asText();
    if (image && image->image.isNull())
        return {};
    std::optional<TextDrawing> drawing;
    if (text)
        drawing.emplace(*text);
    const QRectF silhouette = image ? imageRect(*image) : drawing->inkBounds();
    const QRect region = blurRegion(alignedDeviceRect(toDevice.mapRect(silhouette)), blurMargin(sigma), t.clip);
    if (region.isEmpty())
        return {};
    QImage buffer = newBuffer(region, layer);
    drawInto(buffer, region, toDevice, [&](QPainter &p) {
        if (image)
            p.drawImage(silhouette.topLeft(), image->image.qimage());
        else
            drawing->draw(p);
    });
    QImage mask = alphaOf(buffer);
    if (mask.isNull())
        outOfMemory(region, layer);
    buffer = QImage();
    blurMask(mask, sigma);
    const double opacity = std::min(layer.opacity, 1.0);
    return DrawnShadow{mask, region.topLeft(), tint, text ? opacity * opacity : opacity};
}

void paintShadow(Target &t, const Layer &layer)
{
    const DrawnShadow shadow = shadowOf(t, layer);
    if (!shadow.mask.isNull())
        compositeTinted(t.pixels, shadow.mask, shadow.at, shadow.tint, shadow.opacity, t.clip);
}

// The text buffer's pixels (QPainter's native order, B, G, R, A in memory) as R, G, B, A bytes,
// in reused memory.
QImage inComposerFormat(const QImage &buffer)
{
    QImage out = textScratch(TextScratch::layerOut, buffer.size(), Image::kFormat);
    if (out.isNull() || Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        return buffer.convertToFormat(Image::kFormat);
    const int width = buffer.width();
    for (int y = 0; y < buffer.height(); ++y) {
        const auto *in = reinterpret_cast<const quint32 *>(buffer.constScanLine(y));
        auto *to = reinterpret_cast<quint32 *>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const quint32 p = in[x]; // 0xAARRGGBB in memory order B, G, R, A
            to[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        }
    }
    return out;
}

// A text layer: drawn at full strength into a buffer over its ink (QPainter rasterises fastest in
// its native format, in memory reused from frame to frame), then composited like every other layer.
void paintTextLayer(Target &t, const TextLayer &layer)
{
    const TextDrawing drawing(layer);
    const QTransform toDevice = layerTransform(layer) * t.toDevice;
    const QRect region = alignedDeviceRect(toDevice.mapRect(drawing.inkBounds())) & t.clip;
    if (region.isEmpty())
        return;
    checkBufferSize(region, layer);
    QImage buffer = textScratch(TextScratch::layer, region.size(), QImage::Format_ARGB32_Premultiplied);
    if (buffer.isNull())
        outOfMemory(region, layer);
    drawInto(buffer, region, toDevice, [&](QPainter &p) { drawing.draw(p); });
    const QImage pixels = inComposerFormat(buffer);
    if (pixels.isNull())
        outOfMemory(region, layer);
    composite(t.pixels, pixels, region.topLeft(), compositeOpFor(layer.blend), layer.opacity, t.clip);
}

// The surface's own pixels when the compositor can blend into them directly.
QImage *composerImage(QPainter &surface)
{
    QPaintDevice *device = surface.device();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto *image = static_cast<QImage *>(device);
    return image->format() == Image::kFormat ? image : nullptr;
}

Target targetOf(QPainter &surface, QImage &pixels, QSizeF size)
{
    const QTransform toDevice = surface.combinedTransform();
    return Target{pixels, toDevice, deviceClip(surface, pixels, toDevice, size)};
}

void paintLayer(Target &t, const Layer &layer, const DrawnImage *drawn = nullptr)
{
    if (!layer.visible || !(layer.opacity > 0))
        return;
    if (layer.shadowColor)
        paintShadow(t, layer);
    if (const ImageLayer *image = layer.asImage())
        paintImage(t, *image, drawn);
    else if (const TextLayer *text = layer.asText())
        paintTextLayer(t, *text);
}

void paintOnImage(QPainter &surface, QImage &pixels, OptColor background, const LayerList &layers, QSizeF size)
{
    Target t = targetOf(surface, pixels, size);
    if (t.clip.isEmpty())
        return;
    if (background) {
        surface.save();
        surface.resetTransform();
        surface.setClipRect(t.clip, Qt::IntersectClip);
        surface.setCompositionMode(QPainter::CompositionMode_SourceOver);
        surface.fillRect(t.clip, toQColor(*background));
        surface.restore();
    }
    // Consecutive layers drawn as they are go onto the target together, band by band.
    std::vector<Placed> stack;
    auto drawStack = [&] {
        compositeStack(t.pixels, stack, t.clip);
        stack.clear();
    };
    for (const LayerPtr &entry : layers) {
        if (!entry || !entry->visible || !(entry->opacity > 0))
            continue;
        if (const std::optional<Placed> placed = placedAsItIs(t, *entry)) {
            stack.push_back(*placed);
            continue;
        }
        drawStack();
        paintLayer(t, *entry);
    }
    drawStack();
}

} // namespace

DrawnImage drawImageLayer(QPainter &surface, const ImageLayer &layer, QSizeF size, double maxBlur)
{
    QImage *pixels = composerImage(surface);
    if (!pixels || layer.image.isNull())
        return {};
    const Target t = targetOf(surface, *pixels, size);
    const QTransform toDevice = layerTransform(layer) * t.toDevice;
    const double sigma = deviceSigma(std::max(maxBlur, 0.0) * lengthScale(toDevice));
    DrawnImage drawn;
    drawn.area = alignedDeviceRect(toDevice.mapRect(imageRect(layer))) & grownDeviceRect(t.clip, blurMargin(sigma));
    if (drawn.area.isEmpty())
        return {};
    drawn.pixels = newBuffer(drawn.area, layer);
    drawInto(drawn.pixels, drawn.area, toDevice, [&](QPainter &p) { p.drawImage(imageRect(layer).topLeft(), layer.image.qimage()); });
    return drawn;
}

DrawnShadow drawShadow(QPainter &surface, const Layer &layer, QSizeF size)
{
    QImage *pixels = composerImage(surface);
    if (!pixels || !layer.shadowColor || !layer.visible || !(layer.opacity > 0))
        return {};
    const Target t = targetOf(surface, *pixels, size);
    return t.clip.isEmpty() ? DrawnShadow{} : shadowOf(t, layer);
}

void paintImageLayer(QPainter &surface, const ImageLayer &layer, const DrawnImage &drawn, QSizeF size)
{
    QImage *pixels = composerImage(surface);
    if (!pixels) {
        paintDocument(surface, std::nullopt, {layer.copy()}, size);
        return;
    }
    Target t = targetOf(surface, *pixels, size);
    if (!t.clip.isEmpty())
        paintLayer(t, layer, &drawn);
}

void paintDocument(QPainter &surface, OptColor background, const LayerList &layers, QSizeF size)
{
    QPaintDevice *device = surface.device();
    if (!device)
        return;
    if (QImage *pixels = composerImage(surface)) {
        paintOnImage(surface, *pixels, background, layers, size);
        return;
    }
    QImage *target = device->devType() == QInternal::Image ? static_cast<QImage *>(device) : nullptr;
    // Another surface: compose on a working copy in our format (starting from the surface's own
    // pixels when they can be read, so blend modes see what is under them), then put it back.
    QRect area(0, 0, device->width(), device->height());
    if (surface.hasClipping())
        area &= alignedDeviceRect(surface.combinedTransform().mapRect(surface.clipBoundingRect()));
    if (area.isEmpty())
        return;
    if (qint64(area.width()) * area.height() > kMaxRenderPixels)
        throw RenderError(QStringLiteral("the surface is %1 \u00d7 %2 pixels, more than can be rendered")
                              .arg(area.width())
                              .arg(area.height()));
    QImage work = target ? target->copy(area).convertToFormat(Image::kFormat)
                         : Image::newPixels(area.width(), area.height());
    if (work.isNull())
        throw RenderError(QStringLiteral("out of memory rendering on a %1 \u00d7 %2 surface").arg(area.width()).arg(area.height()));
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

QImage newRenderTarget(qint64 width, qint64 height, const QString &what)
{
    if (width < 1 || height < 1)
        throw RenderError(QStringLiteral("%1 of %2 \u00d7 %3 pixels cannot be rendered").arg(what).arg(width).arg(height));
    if (width > qint64(kDeviceLimit) || height > qint64(kDeviceLimit) || width * height > kMaxRenderPixels)
        throw RenderError(QStringLiteral("%1 is %2 \u00d7 %3 pixels, more than can be rendered (at most %4 pixels)")
                              .arg(what)
                              .arg(width)
                              .arg(height)
                              .arg(kMaxRenderPixels));
    QImage pixels = Image::newPixels(int(width), int(height));
    if (pixels.isNull())
        throw RenderError(QStringLiteral("out of memory rendering %1 (%2 \u00d7 %3 pixels)").arg(what).arg(width).arg(height));
    return pixels;
}

Image renderToImage(OptColor background, const LayerList &layers, QSizeF size)
{
    // Halves round away from zero; sizes beyond any surface are held so that the conversion is defined.
    auto pixels = [](double side) { return std::isnan(side) ? qint64(0) : qint64(std::round(std::clamp(side, -1e12, 1e12))); };
    if (pixels(size.width()) < 1 || pixels(size.height()) < 1)
        throw RenderError(QStringLiteral("a document of %1 \u00d7 %2 pixels cannot be rendered").arg(size.width()).arg(size.height()));
    QImage image = newRenderTarget(pixels(size.width()), pixels(size.height()), QStringLiteral("the document"));
    {
        QPainter p(&image);
        paintDocument(p, background, layers, size);
    }
    return Image(image);
}

} // namespace lumetra
