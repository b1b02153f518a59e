/*
 * Gives a text a transparent buffer cut to the visible part of its bounds and blends it onto the
 * surface on destruction. The constructor picks the area and opens a painter on the buffer; the
 * destructor ends that painter, then reads the surface's opacity, clip and device afresh, so
 * surface and layer must outlive the object. An image surface in Image::kFormat goes through
 * composite, any other device through QPainter's own modes.
 */
#include "render/text_offscreen.h"

#include "models/blend_modes.h"
#include "models/image.h"
#include "render/compositor.h"
#include "render/text_scratch.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>

namespace lumetra {

namespace {

QPainter::CompositionMode compositionFor(const QString &key)
{
    switch (blendModeFor(key)) {
    case BlendMode::multiply: return QPainter::CompositionMode_Multiply;
    case BlendMode::overlay: return QPainter::CompositionMode_Overlay;
    case BlendMode::screen: return QPainter::CompositionMode_Screen;
    case BlendMode::softLight: return QPainter::CompositionMode_SoftLight;
    case BlendMode::hardLight: return QPainter::CompositionMode_HardLight;
    case BlendMode::colorDodge: return QPainter::CompositionMode_ColorDodge;
    case BlendMode::colorBurn: return QPainter::CompositionMode_ColorBurn;
    case BlendMode::difference: return QPainter::CompositionMode_Difference;
    case BlendMode::lighten: return QPainter::CompositionMode_Lighten;
    case BlendMode::darken: return QPainter::CompositionMode_Darken;
    case BlendMode::normal:
    case BlendMode::color:
    case BlendMode::luminosity: break; // not in QPainter: these surfaces get source-over
    }
    return QPainter::CompositionMode_SourceOver;
}

// The buffer's pixels as R, G, B, A bytes (premultiplied), in reused memory.
QImage inComposerFormat(const QImage &buffer)
{
    // The loop below works on whole 32-bit words and so needs little-endian order; a null scratch
    // image or another byte order falls back to Qt's conversion.
    QImage out = textScratch(TextScratch::layerOut, buffer.size(), Image::kFormat);
    if (out.isNull() || Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        return buffer.convertToFormat(Image::kFormat);
    for (int y = 0; y < buffer.height(); ++y) {
        const auto *in = reinterpret_cast<const quint32 *>(buffer.constScanLine(y));
        auto *to = reinterpret_cast<quint32 *>(out.scanLine(y));
        for (int x = 0; x < buffer.width(); ++x) {
            const quint32 p = in[x]; // 0xAARRGGBB in memory order B, G, R, A
            // Alpha and green stay in place while red and blue trade places: 0x80402010 becomes
            // 0x80102040.
            to[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        }
    }
    return out;
}

} // namespace

TextOffscreen::TextOffscreen(QPainter &surface, const QRectF &bounds, const Layer &layer)
    : m_surface(surface), m_layer(layer)
{
    const QPaintDevice *device = surface.device();
    if (!device)
        return;
    // Rounding outwards keeps pixels that the bounds cover only in part.
    QRect area = surface.worldTransform().mapRect(bounds).toAlignedRect();
    area &= QRect(0, 0, device->width(), device->height());
    if (surface.hasClipping())
        area &= surface.worldTransform().mapRect(surface.clipBoundingRect()).toAlignedRect();
    // Leaving m_painter unset makes painter() return null and the destructor do nothing.
    if (area.isEmpty())
        return;
    // QPainter rasterises fastest into its native format; the buffer is converted once, at the end.
    m_buffer = textScratch(TextScratch::layer, area.size(), QImage::Format_ARGB32_Premultiplied);
    if (m_buffer.isNull())
        return;
    m_origin = area.topLeft();
    m_painter.emplace(&m_buffer);
    m_painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The surface's transform applies first, then the shift: with the area starting at (100, 50),
    // device point (120, 80) lands on buffer pixel (20, 30).
    m_painter->setWorldTransform(surface.worldTransform() * QTransform::fromTranslate(-area.left(), -area.top()));
}

TextOffscreen::~TextOffscreen()
{
    if (!m_painter)
        return;
    // Painting must be finished before the buffer's pixels are read below.
    m_painter->end();
    // A non-finite opacity counts as 0; std::clamp alone would let a NaN through.
    const double layerOpacity = std::isfinite(m_layer.opacity) ? std::clamp(m_layer.opacity, 0.0, 1.0) : 0.0;
    const double opacity = m_surface.opacity() * layerOpacity;
    QPaintDevice *device = m_surface.device();
    if (device->devType() == QInternal::Image && static_cast<QImage *>(device)->format() == Image::kFormat) {
        // Our compositor has every blend mode; it writes straight into the surface's pixels,
        // inside the surface's clip.
        QRect clip(0, 0, device->width(), device->height());
        if (m_surface.hasClipping())
            clip &= m_surface.worldTransform().mapRect(m_surface.clipBoundingRect()).toAlignedRect();
        if (!clip.isEmpty())
            composite(*static_cast<QImage *>(device), inComposerFormat(m_buffer), m_origin, compositeOpFor(blendModeFor(m_layer.blend)),
                      opacity, clip);
        return;
    }
    m_surface.save();
    // The buffer is already in device pixels, so keeping the surface's transform would apply it
    // twice. The save and restore around this hand the caller back its own state.
    m_surface.resetTransform();
    m_surface.setOpacity(opacity);
    m_surface.setCompositionMode(compositionFor(m_layer.blend));
    m_surface.drawImage(m_origin, m_buffer);
    m_surface.restore();
}

} // namespace lumetra
