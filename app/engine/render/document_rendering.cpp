#include "render/document_rendering.h"

#include "models/blend_modes.h"
#include "render/compositor.h"
#include "render/raster.h"
#include "render/renderer.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cstring>

namespace lumetra {

namespace {

// Copies the pixels of src (placed at srcRegion) that fall in dstRegion into dst, unchanged.
void copyOverlap(QImage &dst, QRect dstRegion, const QImage &src, QRect srcRegion)
{
    const QRect overlap = dstRegion & srcRegion;
    const size_t bytes = size_t(overlap.width()) * 4;
    for (int y = overlap.top(); y <= overlap.bottom(); ++y)
        std::memcpy(dst.scanLine(y - dstRegion.top()) + size_t(overlap.left() - dstRegion.left()) * 4,
                    src.constScanLine(y - srcRegion.top()) + size_t(overlap.left() - srcRegion.left()) * 4, bytes);
}

// dst becomes a copy of src, in dst's own memory when nothing else holds it: a fresh buffer for
// every frame of a drag costs the system a page fault per page.
void copyPixels(QImage &dst, const QImage &src)
{
    if (dst.size() != src.size() || dst.format() != src.format() || !dst.isDetached()) {
        dst = src.copy();
        return;
    }
    copyOverlap(dst, src.rect(), src, src.rect());
}

bool sameLayer(const LayerPtr &a, const LayerPtr &b) { return a && b && a->sameAs(*b); }

// Two image layers that differ at most in their adjustments: the same image in the same place.
bool sameButAdjustments(const Layer &a, const Layer &b)
{
    const ImageLayer *x = a.asImage(), *y = b.asImage();
    return x && y && x->Layer::sameAs(*y) && x->image.sameAs(y->image);
}

// The blur (document pixels) the drawn pixels of an adjusted layer hold enough margin for at
// least; a slider beyond it draws them again with twice the blur it reached.
constexpr double kDrawnReach = 20;

} // namespace

void DocumentRendering::clear()
{
    m_frame = QImage();
    m_region = QRect();
    m_layers.clear();
    m_focus.reset();
    m_below = QImage();
    m_above.clear();
    m_drawnOf.reset();
    m_drawn = {};
}

void DocumentRendering::place(QPainter &p, QPoint regionTopLeft) const
{
    p.translate(-regionTopLeft);
    p.scale(m_zoom, m_zoom);
}

void DocumentRendering::paintInto(QImage &target, QPoint regionTopLeft, OptColor background, const LayerList &layers) const
{
    QPainter p(&target);
    place(p, regionTopLeft);
    paintDocument(p, background, layers, m_docSize);
}

void DocumentRendering::paintChanged(const LayerPtr &layer, const Layer &before)
{
    const ImageLayer *image = layer->asImage();
    const bool drawnHolds = m_drawnOf && sameButAdjustments(*layer, *m_drawnOf) && image->adjust.blur <= m_drawnReach;
    // Drawn pixels pay off from the second frame of a slider: a drag or a new image skips them.
    if (!drawnHolds && !sameButAdjustments(*layer, before)) {
        m_drawnOf.reset();
        m_drawn = {};
        paintInto(m_frame, m_region.topLeft(), std::nullopt, {layer});
        return;
    }
    QPainter p(&m_frame);
    place(p, m_region.topLeft());
    if (!drawnHolds) {
        m_drawnReach = std::max(2 * image->adjust.blur, kDrawnReach);
        m_drawn = drawImageLayer(p, *image, m_docSize, m_drawnReach);
        m_drawnOf = layer->copy();
    }
    paintImageLayer(p, *image, m_drawn, m_docSize);
}

QImage DocumentRendering::renderRegion(OptColor background, const LayerList &layers, QRect region) const
{
    QImage image = Image::newPixels(region.width(), region.height());
    if (!image.isNull())
        paintInto(image, region.topLeft(), background, layers);
    return image;
}

bool DocumentRendering::sameContent(OptColor background, const LayerList &layers, QSizeF docSize) const
{
    if (background != m_background || docSize != m_docSize || layers.size() != m_layers.size())
        return false;
    for (size_t i = 0; i < layers.size(); ++i)
        if (!sameLayer(layers[i], m_layers[i]))
            return false;
    return true;
}

std::optional<size_t> DocumentRendering::soleChange(OptColor background, const LayerList &layers, QSizeF docSize) const
{
    if (background != m_background || docSize != m_docSize || layers.size() != m_layers.size())
        return std::nullopt;
    std::optional<size_t> changed;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (!layers[i] || !m_layers[i] || layers[i]->id != m_layers[i]->id)
            return std::nullopt;
        if (!layers[i]->sameAs(*m_layers[i])) {
            if (changed)
                return std::nullopt;
            changed = i;
        }
    }
    return changed;
}

void DocumentRendering::renderPanned(OptColor background, const LayerList &layers, QRect region)
{
    QImage frame = Image::newPixels(region.width(), region.height());
    if (frame.isNull())
        return;
    copyOverlap(frame, region, m_frame, m_region);
    for (const QRect &strip : QRegion(region).subtracted(QRegion(m_region))) {
        const QImage part = renderRegion(background, layers, strip);
        copyOverlap(frame, region, part, strip);
    }
    m_frame = frame;
}

DocumentRendering::Above DocumentRendering::renderAbove(const Layer &layer, bool opaqueBelow)
{
    Above above;
    if (!layer.visible || !(layer.opacity > 0))
        return above;
    if (layer.shadowColor) {
        // Composed under the layer every frame exactly as a full render does, but blurred once.
        QPainter surface(&m_below);
        place(surface, m_region.topLeft());
        above.shadow = drawShadow(surface, layer, m_docSize);
    }
    LayerPtr alone = layer.copy();
    alone->opacity = 1;
    alone->shadowColor.reset();
    const QImage pixels = renderRegion(std::nullopt, {alone}, m_region);
    const QRect painted = alphaBounds(pixels);
    if (painted.isEmpty())
        return above;
    above.pixels = pixels.copy(painted);
    above.at = painted.topLeft();
    // Every layer composes onto an opaque picture when the background is opaque.
    if (opaqueBelow)
        above.onOpaque = OpaqueBlend::of(above.pixels, above.at, layer.blend, layer.opacity);
    if (!above.onOpaque.isNull())
        above.pixels = QImage(); // its terms hold all it needs
    return above;
}

std::optional<size_t> DocumentRendering::soleNewLayer(const LayerList &layers) const
{
    if (m_layers.empty())
        return std::nullopt;
    std::optional<size_t> found;
    for (size_t i = 0; i < layers.size(); ++i) {
        const bool known = std::any_of(m_layers.begin(), m_layers.end(),
                                       [&](const LayerPtr &old) { return old && layers[i] && old->id == layers[i]->id; });
        if (known)
            continue;
        if (found)
            return std::nullopt;
        found = i;
    }
    return found;
}

void DocumentRendering::renderOneLayer(OptColor background, const LayerList &layers, size_t changed, bool isNew)
{
    if (m_focus != changed) {
        // Below: everything under the changing layer, composed once. Above: each layer alone.
        m_below = renderRegion(background, LayerList(layers.begin(), layers.begin() + long(changed)), m_region);
        const bool opaqueBelow = background && alphaOf(*background) == 255;
        m_above.clear();
        for (size_t j = changed + 1; j < layers.size(); ++j)
            m_above.push_back(renderAbove(*layers[j], opaqueBelow));
        m_focus = changed;
        m_drawnOf.reset();
        m_drawn = {};
    }
    copyPixels(m_frame, m_below);
    if (isNew)
        paintInto(m_frame, m_region.topLeft(), std::nullopt, {layers[changed]});
    else
        paintChanged(layers[changed], *m_layers[changed]);
    for (size_t j = changed + 1; j < layers.size(); ++j) {
        const Above &above = m_above[j - changed - 1];
        const Layer &layer = *layers[j];
        const DrawnShadow &shadow = above.shadow;
        if (!shadow.mask.isNull())
            compositeTinted(m_frame, shadow.mask, shadow.at, shadow.tint, shadow.opacity);
        if (!above.onOpaque.isNull())
            above.onOpaque.apply(m_frame);
        else if (!above.pixels.isNull())
            composite(m_frame, above.pixels, above.at, compositeOpFor(layer.blend), layer.opacity);
    }
}

const QImage &DocumentRendering::render(OptColor background, const LayerList &layers, QSizeF docSize, double zoom,
                                        QRect region)
{
    try {
        return renderFrame(background, layers, docSize, zoom, region);
    } catch (...) {
        clear(); // half-drawn buffers and a view they no longer show: the next frame starts afresh
        throw;
    }
}

const QImage &DocumentRendering::renderFrame(OptColor background, const LayerList &layers, QSizeF docSize,
                                             double zoom, QRect region)
{
    if (region.isEmpty()) {
        clear();
        m_road = Road::none;
        return m_frame;
    }
    const bool sameView = zoom == m_zoom && !m_frame.isNull();
    if (sameView && sameContent(background, layers, docSize)) {
        if (region == m_region) {
            m_road = Road::reused;
            return m_frame;
        }
        m_road = Road::panned;
        m_focus.reset();
        renderPanned(background, layers, region);
        m_region = region;
        return m_frame;
    }
    const std::optional<size_t> changed = sameView && region == m_region ? soleChange(background, layers, docSize)
                                                                         : std::nullopt;
    m_zoom = zoom;
    m_docSize = docSize;
    m_region = region;
    const std::optional<size_t> added = changed ? std::nullopt : soleNewLayer(layers);
    if (changed) {
        m_road = Road::oneLayer;
        renderOneLayer(background, layers, *changed, false);
    } else if (added) {
        // A layer just added (a paste, a new text, a floating piece) is the one the next frames
        // move: rendered split around it already, so that they start at once on the short road.
        m_road = Road::full;
        m_focus.reset();
        renderOneLayer(background, layers, *added, true);
    } else {
        m_road = Road::full;
        m_focus.reset();
        m_frame = renderRegion(background, layers, region);
    }
    m_background = background;
    // Copies, not the shared records: a layer changed in place must still differ next frame.
    m_layers = copyLayers(layers);
    return m_frame;
}

} // namespace lumetra
