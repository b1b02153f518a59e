// The blend loops must stay free of branches to vectorise, and the compiler keeps a branch around
// any floating-point select it thinks could trap. Set before any header, so that inlining is not
// blocked by differing options.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-trapping-math")
#endif

#include "render/compositor.h"

#include "models/image.h"
#include "render/blend_functions.h"
#include "render/parallel.h"
#include "render/simd.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace lumetra {

namespace {

// Pixels handled together: the per-pixel work runs over this many lanes at once.
constexpr int kBlock = 8;

// A blend function B on un-premultiplied colours: per channel for the separable modes, on the
// whole pixel for colour and luminosity.
template <auto F>
struct Blend {
    static LUMETRA_INLINE void apply(const float s[3], const float d[3], float o[3])
    {
        if constexpr (std::is_invocable_r_v<float, decltype(F), float, float>) {
            o[0] = F(s[0], d[0]);
            o[1] = F(s[1], d[1]);
            o[2] = F(s[2], d[2]);
        } else {
            F(s, d, o);
        }
    }
};

// One block of kBlock pixels: un-premultiply, blend, composite source-over, premultiply.
template <class Mode>
LUMETRA_INLINE void blendBlock(uchar *dst, const uchar *src, float opacity)
{
    float sp[4][kBlock], dp[4][kBlock];
    for (int k = 0; k < kBlock; ++k)
        for (int c = 0; c < 4; ++c) {
            sp[c][k] = src[k * 4 + c];
            dp[c][k] = dst[k * 4 + c];
        }
    const float sScale = opacity * (1.f / 255.f), dScale = 1.f / 255.f;
    for (int k = 0; k < kBlock; ++k) {
        const float as = sp[3][k] * sScale, ad = dp[3][k] * dScale;
        // Premultiplied channels are 0 where alpha is 0, so a floor on the divisor is enough (and
        // keeps the loop free of branches).
        const float is = 1.f / std::max(as, 1e-6f), id = 1.f / std::max(ad, 1e-6f);
        float cs[3], cd[3], us[3], ud[3], b[3];
        for (int c = 0; c < 3; ++c) {
            cs[c] = sp[c][k] * sScale;
            cd[c] = dp[c][k] * dScale;
            us[c] = std::min(cs[c] * is, 1.f);
            ud[c] = std::min(cd[c] * id, 1.f);
        }
        Mode::apply(us, ud, b);
        const float both = as * ad, ao = (as + ad - both) * 255.f;
        for (int c = 0; c < 3; ++c) {
            const float co = (cs[c] * (1 - ad) + cd[c] * (1 - as) + both * b[c]) * 255.f;
            dp[c][k] = std::min(std::max(co, 0.f), ao) + 0.5f;
        }
        dp[3][k] = ao + 0.5f;
    }
    for (int k = 0; k < kBlock; ++k)
        for (int c = 0; c < 4; ++c)
            dst[k * 4 + c] = uchar(dp[c][k]);
}

// The one generic loop: the mode is a template parameter, so nothing branches on it per pixel.
template <class Mode>
LUMETRA_INLINE void blendRowImpl(uchar *dst, const uchar *src, int n, float opacity)
{
    int i = 0;
    for (; i + kBlock <= n; i += kBlock)
        blendBlock<Mode>(dst + i * 4, src + i * 4, opacity);
    if (i < n) {
        // The tail goes through a padded copy so the block never reads past the row.
        std::array<uchar, kBlock * 4> s{}, d{};
        const size_t bytes = size_t(n - i) * 4;
        std::memcpy(s.data(), src + i * 4, bytes);
        std::memcpy(d.data(), dst + i * 4, bytes);
        blendBlock<Mode>(d.data(), s.data(), opacity);
        std::memcpy(dst + i * 4, d.data(), bytes);
    }
}

template <class Mode>
LUMETRA_HOT_LOOP void blendRow(uchar *dst, const uchar *src, int n, float opacity)
{
    blendRowImpl<Mode>(dst, src, n, opacity);
}

// Plain source-over needs no division: o = s·opacity + d·(1 − αs·opacity). Every product and sum
// fits 16 unsigned bits (at most 255 · 256 + 128), so the arithmetic is written in them: the
// vectorised loop then handles 16 channels per instruction instead of 8.
LUMETRA_HOT_LOOP void normalRow(uchar *__restrict dst, const uchar *__restrict src, int n, float opacity)
{
    const uint16_t o = uint16_t(opacity * 256 + 0.5f); // 0..256
    for (int i = 0; i < n * 4; i += 4) {
        const uint16_t as = uint16_t(uint16_t(src[i + 3] * o + 128) >> 8);
        const uint16_t keep = uint16_t(255 - as);
        for (int c = 0; c < 4; ++c) {
            const uint16_t s = uint16_t(uint16_t(src[i + c] * o + 128) >> 8);
            const uint16_t t = uint16_t(dst[i + c] * keep + 128);
            dst[i + c] = uchar(s + (uint16_t(t + (t >> 8)) >> 8));
        }
    }
}

LUMETRA_HOT_LOOP void destinationOutRow(uchar *dst, const uchar *src, int n, float opacity)
{
    const int o = int(opacity * 256 + 0.5f);
    for (int i = 0; i < n * 4; i += 4) {
        const int keep = 255 - ((src[i + 3] * o + 128) >> 8);
        for (int c = 0; c < 4; ++c) {
            const int t = dst[i + c] * keep + 128;
            dst[i + c] = uchar((t + (t >> 8)) >> 8);
        }
    }
}

// A Porter-Duff operator: out = src·Fs + dst·Fd on every premultiplied channel, saturated.
template <auto F>
LUMETRA_HOT_LOOP void porterDuffRow(uchar *dst, const uchar *src, int n, float opacity)
{
    for (int i = 0; i < n * 4; i += 4) {
        const float as = src[i + 3] * opacity * (1.f / 255.f), ad = dst[i + 3] * (1.f / 255.f);
        const blend::Factors f = F(as, ad);
        for (int c = 0; c < 4; ++c)
            dst[i + c] = uchar(std::min(src[i + c] * opacity * f.source + dst[i + c] * f.destination, 255.f) + 0.5f);
    }
}

LUMETRA_HOT_LOOP void clearRow(uchar *dst, const uchar *, int n, float opacity)
{
    const int keep = 255 - int(opacity * 255 + 0.5f);
    for (int i = 0; i < n * 4; ++i) {
        const int t = dst[i] * keep + 128;
        dst[i] = uchar((t + (t >> 8)) >> 8);
    }
}

using RowFn = void (*)(uchar *dst, const uchar *src, int n, float opacity);

// The row function of a blend mode or Porter-Duff operator; plain source-over and destination-out
// have their own, cheaper rows. Chosen by specialisation rather than by comparing function
// pointers, which not every build (the sanitizer's) accepts in a constant expression.
template <auto F>
struct RowOf {
    static constexpr RowFn value = [] {
        if constexpr (std::is_invocable_r_v<blend::Factors, decltype(F), float, float>)
            return porterDuffRow<F>;
        else
            return blendRow<Blend<F>>;
    }();
};
template <>
struct RowOf<&blend::normal> {
    static constexpr RowFn value = normalRow;
};
template <>
struct RowOf<&blend::destinationOut> {
    static constexpr RowFn value = destinationOutRow;
};

// One table from operator to row function, in CompositeOp's order.
constexpr std::array<RowFn, kBlendModeCount + 1> kRows{
#define LUMETRA_BLEND_ROW(name, key, english, op, offered) RowOf<&blend::name>::value,
    LUMETRA_BLEND_MODES(LUMETRA_BLEND_ROW)
#undef LUMETRA_BLEND_ROW
    clearRow,
};
static_assert(int(CompositeOp::clear) + 1 == int(kRows.size()));

// Operators that leave nothing where the source is transparent, so also outside its rectangle.
constexpr bool erasesOutside(CompositeOp op)
{
    return op == CompositeOp::destinationIn || op == CompositeOp::destinationAtop;
}

QRect clipRect(const QImage &dst, QRect clip) { return clip.isEmpty() ? dst.rect() : dst.rect() & clip; }

QRect targetRect(const QImage &dst, QPoint at, QSize srcSize, QRect clip)
{
    QRect r = dst.rect() & QRect(at, srcSize);
    if (!clip.isEmpty())
        r &= clip;
    return r;
}

} // namespace

namespace {

// One picture's drawing onto a destination, ready to run over any range of rows.
class Drawing {
public:
    // Nothing to draw when empty(). dbits: the destination's pixels, already detached.
    Drawing(const QImage &dst, const uchar *dbits, const QImage &src, QPoint at, CompositeOp op, double opacity,
            QRect clip)
    {
        Q_ASSERT(dst.format() == Image::kFormat && src.format() == Image::kFormat);
        if (!(opacity > 0) || src.isNull() || dst.isNull())
            return;
        m_rect = targetRect(dst, at, src.size(), clip);
        m_reach = erasesOutside(op) ? clipRect(dst, clip) : m_rect;
        m_row = kRows[size_t(op)];
        m_alpha = float(std::min(opacity, 1.0));
        m_at = at;
        // The rows take their source and destination as distinct memory: a picture drawn over
        // itself is read from a copy.
        m_source = src.constBits() == dbits ? src.copy() : src;
    }

    bool empty() const { return m_reach.isEmpty(); }
    // The pixels the drawing changes: the picture's rectangle, or all of the clip for an operator
    // that erases outside it.
    const QRect &rect() const { return m_reach; }

    // Rows [top, bottom) of the destination, as far as the drawing reaches them.
    void rows(uchar *dbits, qsizetype dstride, int top, int bottom) const
    {
        const uchar *sbits = m_source.constBits();
        const qsizetype sstride = m_source.bytesPerLine();
        for (int y = std::max(top, m_reach.top()); y < std::min(bottom, m_reach.bottom() + 1); ++y) {
            uchar *line = dbits + y * dstride;
            if (m_reach != m_rect) {
                const bool crossed = y >= m_rect.top() && y <= m_rect.bottom() && !m_rect.isEmpty();
                if (!crossed) {
                    std::memset(line + m_reach.left() * 4, 0, size_t(m_reach.width()) * 4);
                    continue;
                }
                std::memset(line + m_reach.left() * 4, 0, size_t(m_rect.left() - m_reach.left()) * 4);
                std::memset(line + (m_rect.right() + 1) * 4, 0, size_t(m_reach.right() - m_rect.right()) * 4);
            }
            if (!m_rect.isEmpty())
                m_row(line + m_rect.left() * 4, sbits + (y - m_at.y()) * sstride + (m_rect.left() - m_at.x()) * 4,
                      m_rect.width(), m_alpha);
        }
    }

private:
    QRect m_rect;
    QRect m_reach;
    RowFn m_row = nullptr;
    float m_alpha = 0;
    QPoint m_at;
    QImage m_source;
};

// Rows of a stack drawn together: a band of the destination this high stays in a core's cache
// while every picture is drawn over it.
constexpr int kStackBand = 16;

} // namespace

void composite(QImage &dst, const QImage &src, QPoint at, CompositeOp op, double opacity, QRect clip)
{
    if (!(opacity > 0) || src.isNull() || dst.isNull() ||
        (targetRect(dst, at, src.size(), clip).isEmpty() && !erasesOutside(op)))
        return; // nothing drawn: dst is not detached
    uchar *dbits = dst.bits(); // detach once, before the threads
    const Drawing drawing(dst, dbits, src, at, op, opacity, clip);
    if (drawing.empty())
        return;
    const QRect &r = drawing.rect();
    const qsizetype dstride = dst.bytesPerLine();
    parallelForPixels(r.height(), r.width(), [&](int begin, int end) {
        drawing.rows(dbits, dstride, r.top() + begin, r.top() + end);
    });
}

void compositeStack(QImage &dst, const std::vector<Placed> &stack, QRect clip)
{
    if (dst.isNull())
        return;
    uchar *dbits = dst.bits();
    std::vector<Drawing> drawings;
    QRect covered;
    for (const Placed &p : stack) {
        Drawing drawing(dst, dbits, *p.picture, p.at, p.op, p.opacity, clip);
        if (drawing.empty())
            continue;
        covered |= drawing.rect();
        drawings.push_back(std::move(drawing));
    }
    if (drawings.empty())
        return;
    const qsizetype dstride = dst.bytesPerLine();
    const int bands = (covered.height() + kStackBand - 1) / kStackBand;
    parallelForPixels(bands, (long long)covered.width() * kStackBand * qsizetype(drawings.size()), [&](int b0, int b1) {
        for (int b = b0; b < b1; ++b) {
            const int top = covered.top() + b * kStackBand, bottom = std::min(top + kStackBand, covered.bottom() + 1);
            for (const Drawing &drawing : drawings)
                drawing.rows(dbits, dstride, top, bottom);
        }
    });
}

namespace {

LUMETRA_HOT_LOOP void tintRow(uchar *dst, const uchar *mask, int n, const float tint[4])
{
    for (int i = 0; i < n; ++i) {
        const float as = mask[i] * tint[3];
        const float keep = 1 - as * (1.f / 255.f);
        for (int c = 0; c < 3; ++c)
            dst[i * 4 + c] = uchar(tint[c] * as + dst[i * 4 + c] * keep + 0.5f);
        dst[i * 4 + 3] = uchar(as + dst[i * 4 + 3] * keep + 0.5f);
    }
}

} // namespace

void compositeTinted(QImage &dst, const QImage &mask, QPoint at, Color tint, double opacity, QRect clip)
{
    Q_ASSERT(dst.format() == Image::kFormat && mask.format() == QImage::Format_Alpha8);
    const float a = float(std::clamp(opacity, 0.0, 1.0) * alphaOf(tint) / 255.0);
    if (!(a > 0) || mask.isNull() || dst.isNull())
        return;
    const QRect r = targetRect(dst, at, mask.size(), clip);
    if (r.isEmpty())
        return;
    // Colour per unit of alpha (0..1) and the alpha factor: straight colour × coverage.
    const float t[4] = {redOf(tint) / 255.f, greenOf(tint) / 255.f, blueOf(tint) / 255.f, a};
    uchar *dbits = dst.bits();
    const qsizetype dstride = dst.bytesPerLine(), mstride = mask.bytesPerLine();
    const uchar *mbits = mask.constBits();
    parallelForPixels(r.height(), r.width(), [&](int begin, int end) {
        for (int y = r.top() + begin; y < r.top() + end; ++y)
            tintRow(dbits + y * dstride + r.left() * 4,
                    mbits + (y - at.y()) * mstride + (r.left() - at.x()), r.width(), t);
    });
}

} // namespace lumetra
