#include "render/display_copy.h"

namespace lumetra {

const QImage *DisplayCopy::of(const QImage &rendering, bool opaque)
{
    const qint64 key = rendering.cacheKey();
    if (key != m_seen || opaque != m_seenOpaque) {
        m_seen = key;
        m_seenOpaque = opaque;
        m_copy = QImage();
        return nullptr;
    }
    if (m_copy.isNull()) {
        m_copy = rendering.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Opaque premultiplied pixels are valid RGB32, which the raster engine copies without blending.
        if (opaque)
            m_copy.reinterpretAsFormat(QImage::Format_RGB32);
        if (m_copy.isNull())
            return nullptr; // out of memory: draw the rendering as it is
    }
    return &m_copy;
}

} // namespace lumetra
