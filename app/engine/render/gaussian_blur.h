#pragma once
// Gaussian blur with transparent ("decal") edges: everything beyond the buffer counts as
// transparent, so content fades out towards the border instead of smearing its edge pixels.
// The result is within 1/255 of an exact convolution with the sampled Gaussian exp(−k²/2σ²)
// (normalised) for every sigma the editor uses (0.5 to 60 and beyond).
//
// Small sigmas use the kernel itself in 16-bit fixed point, in place by bands of rows, with no
// picture-sized working memory; larger ones a fourth-order recursive approximation whose cost does
// not depend on sigma, over rows then column strips through a pooled intermediate given back when
// the blur ends.

#include <QImage>

namespace lumetra {

// Blurs a premultiplied RGBA8888 working buffer in place (converted to that format first if
// needed). Sigma in the buffer's pixels; sigma ≤ 0 does nothing.
void gaussianBlur(QImage &buffer, double sigma);

// The picture blurred into a new premultiplied RGBA8888 image in pooled memory, read where it lies
// instead of copied first (a copy for sigma ≤ 0). Throws std::bad_alloc without memory.
QImage blurredCopy(const QImage &source, double sigma);

// Blurs a coverage mask (Format_Alpha8 or Format_Grayscale8, one byte per pixel) in place with the
// same edges and accuracy: a stroke's hard coverage becomes a soft edge. Other formats are
// converted to Alpha8 first. Sigma ≤ 0 does nothing.
void blurMask(QImage &coverage, double sigma);

} // namespace lumetra
