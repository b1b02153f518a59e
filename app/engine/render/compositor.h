#pragma once
// Composites premultiplied RGBA8888 buffers (Image::kFormat) onto one another: the blend modes
// with source-over alpha, the Porter-Duff operators a layer may carry, and clear. Both cores share
// the rows.

#include "models/blend_modes.h"
#include "models/color.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <vector>

namespace lumetra {

// The blend modes in BlendMode's order (expanded from the same list), then clear.
enum class CompositeOp {
#define LUMETRA_COMPOSITE_OP(name, key, english, op, offered) name,
    LUMETRA_BLEND_MODES(LUMETRA_COMPOSITE_OP)
#undef LUMETRA_COMPOSITE_OP
    clear, // erases the destination under the source's rectangle (source pixels ignored)
};

constexpr CompositeOp compositeOpFor(BlendMode mode) { return CompositeOp(int(mode)); }

// Draws src onto dst with src's top-left pixel at `at` (dst pixels), only inside clip (dst pixels;
// an empty clip means all of dst), its alpha scaled by opacity (0..1). For the blend modes:
//   co = cs·(1 − αd) + cd·(1 − αs) + αs·αd·B(Cs, Cd),  αo = αs + αd − αs·αd
// (lower case premultiplied, Cs and Cd un-premultiplied); for the Porter-Duff operators
//   co = cs·Fs + cd·Fd,  αo = αs·Fs + αd·Fd
// with their factors (blend_functions.h). Destination-in and destination-atop also erase the
// destination outside src's rectangle (within clip), where src counts as transparent. Both must be
// in Image::kFormat.
void composite(QImage &dst, const QImage &src, QPoint at, CompositeOp op, double opacity,
               QRect clip = {});

// One picture of a stack: drawn with its top-left pixel at `at`, as composite() draws it.
struct Placed {
    const QImage *picture;
    QPoint at;
    CompositeOp op;
    double opacity;
};

// Draws the pictures onto dst in order, each exactly as composite() would, band of rows by band of
// rows: the destination's rows stay in cache while every picture is drawn over them, instead of
// going through memory once per picture.
void compositeStack(QImage &dst, const std::vector<Placed> &stack, QRect clip = {});

// Source-in tint then source-over: every pixel of mask (Format_Alpha8) becomes tint with alpha
// coverage × tint's alpha × opacity, and is drawn over dst. Draws drop shadows.
void compositeTinted(QImage &dst, const QImage &mask, QPoint at, Color tint, double opacity,
                     QRect clip = {});

} // namespace lumetra
