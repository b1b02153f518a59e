#pragma once
// The offscreen layer a text is painted into: a transparent buffer in the surface's pixel space,
// composited onto the surface with the layer's opacity and blend mode when it closes. Shadows,
// outlines and fill thus take the layer's opacity and blend mode as one picture.

#include "models/layers.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <optional>

namespace lumetra {

class TextOffscreen {
public:
    // bounds: what may be drawn, in the surface's current (local) coordinates.
    TextOffscreen(QPainter &surface, const QRectF &bounds, const Layer &layer);
    ~TextOffscreen();
    TextOffscreen(const TextOffscreen &) = delete;
    TextOffscreen &operator=(const TextOffscreen &) = delete;

    // A painter on the buffer with the surface's local coordinates; none when nothing of the
    // bounds is visible.
    QPainter *painter() { return m_painter ? &*m_painter : nullptr; }

private:
    QPainter &m_surface;
    const Layer &m_layer;
    QImage m_buffer;
    QPoint m_origin;
    std::optional<QPainter> m_painter;
};

} // namespace lumetra
