/*
 * Splits a multiply or screen blend into a slow part done once and a fast part done per frame.
 * Floating-point work turns the layer's pixels and opacity into 16-bit terms, which later passes
 * only read, combining them with destination bytes in integer arithmetic, rows shared among
 * threads.
 */
#include "render/opaque_blend.h"

#include "render/parallel.h"
#include "render/simd.h"

#include <algorithm>
#include <cmath>

namespace lumetra {

namespace {

// Full scale is 1.0 in 15 fractional bits: it fits a quint16, and 255 × 32768 plus rounding fits
// 32 bits.
constexpr int kOne = 32768;

LUMETRA_HOT_LOOP void multiplyRow(uchar *dst, const quint16 *terms, int n)
{
    for (int i = 0; i < n * 4; ++i)
        dst[i] = uchar((dst[i] * quint32(terms[i]) + kOne / 2) >> 15);
}

LUMETRA_HOT_LOOP void screenRow(uchar *dst, const quint16 *terms, int n)
{
    for (int i = 0; i < n * 4; ++i) {
        const quint32 cs = terms[i];
        dst[i] = uchar((cs * 255 + dst[i] * (kOne - cs) + kOne / 2) >> 15);
    }
}

} // namespace

OpaqueBlend OpaqueBlend::of(const QImage &src, QPoint at, BlendMode mode, double opacity)
{
    OpaqueBlend out;
    // The empty rectangle left here makes apply return without drawing.
    if (src.isNull() || (mode != BlendMode::multiply && mode != BlendMode::screen))
        return out;
    const float o = float(std::clamp(opacity, 0.0, 1.0));
    out.m_rect = QRect(at, src.size());
    out.m_screen = mode == BlendMode::screen;
    out.m_terms.resize(size_t(src.width()) * size_t(src.height()) * 4);
    quint16 *t = out.m_terms.data();
    for (int y = 0; y < src.height(); ++y) {
        const uchar *s = src.constScanLine(y);
        for (int x = 0; x < src.width(); ++x, s += 4, t += 4) {
            const float as = s[3] * o / 255.f;
            for (int c = 0; c < 3; ++c) {
                // Colour capped at alpha keeps the multiply term at or below 1.
                const float cs = std::min(s[c] * o / 255.f, as);
                const float term = out.m_screen ? cs : 1 - as + cs;
                // Multiply with colour 64, alpha 128, opacity 1 gives 0.749, stored as 24544; a
                // destination of 200 then becomes 150.
                t[c] = quint16(std::clamp(term, 0.f, 1.f) * kOne + 0.5f);
            }
            t[3] = out.m_screen ? 0 : kOne; // the destination stays opaque
        }
    }
    return out;
}

void OpaqueBlend::apply(QImage &dst) const
{
    const QRect r = m_rect & dst.rect();
    if (r.isEmpty())
        return;
    uchar *bits = dst.bits(); // detach once, before the threads
    const qsizetype stride = dst.bytesPerLine();
    // Terms keep the unclipped layer's row length, so a layer at x = −10 is read from its eleventh
    // pixel.
    const size_t termsPerRow = size_t(m_rect.width()) * 4;
    const auto row = m_screen ? screenRow : multiplyRow;
    parallelForPixels(r.height(), r.width(), [&](int begin, int end) {
        for (int y = r.top() + begin; y < r.top() + end; ++y)
            row(bits + y * stride + r.left() * 4,
                m_terms.data() + size_t(y - m_rect.top()) * termsPerRow + size_t(r.left() - m_rect.left()) * 4,
                r.width());
    });
}

} // namespace lumetra
