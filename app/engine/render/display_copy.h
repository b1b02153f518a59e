#pragma once
// The view's rendering in the pixel order of the screen's images, for frames that show it again
// unchanged (hover, overlays). Drawing the rendering as it is converts every pixel's channel order
// and blends it, on every frame; a kept copy in the screen's order is blitted as it is, and an
// opaque one is copied without blending.

#include <QImage>

namespace lumetra {

class DisplayCopy {
public:
    // The kept copy of `rendering` from the second frame that shows it on; null the first time (a
    // slider or a drag shows each rendering once, where a copy would not pay off: draw the
    // rendering itself). `opaque` is whether every pixel of the rendering is opaque. Nothing here
    // holds the rendering's pixels, so its owner can keep drawing into them.
    const QImage *of(const QImage &rendering, bool opaque);

private:
    qint64 m_seen = 0; // cacheKey of the rendering last seen, which changes with its pixels
    bool m_seenOpaque = false;
    QImage m_copy;
};

} // namespace lumetra
