/*
 * Declares the functions the filter table points at, in the three shapes it can hold: bytes in and
 * out, source pixels to new bytes, and image to new image. Signatures must match Kernel,
 * SourceKernel or ImageKernel exactly, since the table stores plain function pointers. When a
 * filter has several shapes, filteredImage prefers the image one, then the source one, then the
 * bytes, so they must agree on the pixels.
 */
#pragma once
// Every filter kernel, by family. The registry maps the filter keys to them.

#include "render/filters/filter_kernel.h"

namespace lumetra::filters {

// blur.cpp
QByteArray blur(QByteArray bytes, int width, int height, double value);
QByteArray strongBlur(QByteArray bytes, int width, int height, double value);
Image blurImage(const Image &image, double value);
Image strongBlurImage(const Image &image, double value);

// convolution.cpp: 3 × 3 kernels, border pixels repeated, alpha kept.
QByteArray sharpen(QByteArray bytes, int width, int height, double value);
// The weights sum to 1, so flat areas keep their value (9v − 8v); a 200 among 100s gives 1000,
// clamped to 255.
QByteArray strongSharpen(QByteArray bytes, int width, int height, double value);
// A flat area has no difference between its corners and comes out at 127.
QByteArray emboss(QByteArray bytes, int width, int height, double value);
QByteArray smooth(QByteArray bytes, int width, int height, double value);

// edges.cpp: Sobel gradients.
QByteArray edges(QByteArray bytes, int width, int height, double value);
// A channel value of 200 with magnitude 100 becomes 200 × 2 × 100 / 255, rounded to 157.
QByteArray edgeGlow(QByteArray bytes, int width, int height, double value);
QByteArray sketch(QByteArray bytes, int width, int height, double value);

// noise.cpp
QByteArray gaussianNoise(QByteArray bytes, int width, int height, double value);

// pixelate.cpp
QByteArray pixelate(QByteArray bytes, int width, int height, double value);
// stride may exceed width × 4, but the result must be packed: adoptPixels gives a null image for
// any other size.
QByteArray pixelateFromSource(const uchar *pixels, qsizetype stride, int width, int height, double value);
QByteArray hexagonPixelate(QByteArray bytes, int width, int height, double value);

// halftone.cpp
QByteArray colorHalftone(QByteArray bytes, int width, int height, double value);
// The screen swings between −4 and 4, so a luminance of 0.1 or less stays black and full white
// stays white; between them the dots grow with the luminance.
QByteArray dotScreen(QByteArray bytes, int width, int height, double value);

// optics.cpp
QByteArray chromaticAberration(QByteArray bytes, int width, int height, double value);
QByteArray bulge(QByteArray bytes, int width, int height, double value);
QByteArray vignette(QByteArray bytes, int width, int height, double value);

// tone.cpp: per-pixel colour changes.
QByteArray solarize(QByteArray bytes, int width, int height, double value);
QByteArray grayscale(QByteArray bytes, int width, int height, double value);
QByteArray sepia(QByteArray bytes, int width, int height, double value);
QByteArray negate(QByteArray bytes, int width, int height, double value);
QByteArray gamma(QByteArray bytes, int width, int height, double value); // value = the exponent
QByteArray deepenShadows(QByteArray bytes, int width, int height, double value);
QByteArray boostHighlights(QByteArray bytes, int width, int height, double value);
QByteArray negateFromSource(const uchar *pixels, qsizetype stride, int width, int height, double value);
QByteArray gammaFromSource(const uchar *pixels, qsizetype stride, int width, int height, double value);
QByteArray deepenShadowsFromSource(const uchar *pixels, qsizetype stride, int width, int height, double value);
QByteArray boostHighlightsFromSource(const uchar *pixels, qsizetype stride, int width, int height, double value);

// posterize.cpp and levels.cpp: the program's own routines, in place.
QByteArray posterize(QByteArray bytes, int width, int height, double value);
QByteArray posterizeFromSource(const uchar *pixels, qsizetype stride, int width, int height, double value);
// With no source variant in the table, this and autoContrast receive a copy of the pixels that
// they may overwrite.
QByteArray autoLevels(QByteArray bytes, int width, int height, double value);
QByteArray autoContrast(QByteArray bytes, int width, int height, double value);

} // namespace lumetra::filters
