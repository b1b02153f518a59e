#pragma once
// A layer in multiply or screen mode, composed onto a picture that is opaque everywhere, made
// ready to apply frame after frame. On an opaque destination these modes are affine in the
// destination, out = d·(1 − αs + cs) for multiply and cs + d·(1 − cs) for screen, with αs and cs
// (premultiplied, at the layer's opacity) set by the layer alone. Kept as one 16-bit number per
// channel, a frame costs one multiply-add per channel instead of the general blend
// (un-premultiply, blend, premultiply), within half a level of the exact result.

#include "models/blend_modes.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <vector>

namespace lumetra {

class OpaqueBlend {
public:
    // The terms of `src` (Image::kFormat, premultiplied) placed at `at`, for a mode and opacity;
    // empty when the mode is not affine on an opaque destination or src is null.
    static OpaqueBlend of(const QImage &src, QPoint at, BlendMode mode, double opacity);

    bool isNull() const { return m_rect.isEmpty(); }
    // Composes the layer onto dst (Image::kFormat), which must be opaque under the layer.
    void apply(QImage &dst) const;

private:
    QRect m_rect; // where the layer lies, in dst's pixels
    bool m_screen = false;
    std::vector<quint16> m_terms; // per channel, in 1/32768: 1 − αs + cs (multiply) or cs (screen)
};

} // namespace lumetra
