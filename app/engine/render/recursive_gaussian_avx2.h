#pragma once
// The recursive Gaussian's two passes written for AVX2 with fused multiply-adds. The filters' state
// of 16 lanes stays in registers from one sample to the next, where the portable loops keep theirs
// in memory and wait on its stores. Results may differ from the portable loops' by the rounding
// of a fused multiply-add: within a hair of a level.

#include "render/recursive_gaussian.h"

#include <QtGlobal>

#include <cstdint>

namespace lumetra {

// Whether this build and this processor run the loops below (and they are allowed). When not,
// nothing below may be called.
bool recursiveAvx2Available();

// Lets the tests run the portable loops on a processor that has AVX2, and back.
void allowRecursiveAvx2(bool allowed);

// Four rows of w RGBA pixels (rows[0..3], a row of zeros for those beyond the picture) blurred
// along x into their 8.8 fixed-point results (out[0..3], each w × 4 values). sums is working memory
// of w × 16 floats.
void recursiveRgbaRowsAvx2(const Recursive &f, const uchar *const *rows, int w, uint16_t *const *out, float *sums);

// The same for eight rows of a one-byte mask (out[0..7], each w values); sums holds w × 8 floats.
void recursiveMaskRowsAvx2(const Recursive &f, const uchar *const *rows, int w, uint16_t *const *out, float *sums);

// A column strip of 64 values (16 RGBA pixels or 64 mask pixels) down h rows: reads the rows'
// horizontal blurs in 8.8 fixed point from mid (rows midStride values apart), writes the finished
// bytes (rows stride bytes apart; with rgba the colours are kept within alpha). sums is working
// memory of h × 64 floats.
void recursiveStripAvx2(const Recursive &f, const uint16_t *mid, qsizetype midStride, int h, uchar *dst,
                        qsizetype stride, bool rgba, float *sums);

} // namespace lumetra
