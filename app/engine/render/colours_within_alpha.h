#pragma once
// Rounding each channel of a blurred pixel on its own may lift a colour a hair above its alpha;
// the pixels are put back in premultiplied form by lowering such colours to the alpha.

#include <QtGlobal>

#include <algorithm>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace lumetra {

// count RGBA8888 pixels (alpha last) from row.
inline void limitColoursToAlpha(uchar *row, int count)
{
    int i = 0;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i alphaBytes = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
        __m128i *at = reinterpret_cast<__m128i *>(row + i * 4);
        const __m128i pixels = _mm_loadu_si128(at);
        __m128i alpha = _mm_and_si128(pixels, alphaBytes); // each pixel's alpha, spread to its 4 bytes
        alpha = _mm_or_si128(alpha, _mm_srli_epi32(alpha, 8));
        alpha = _mm_or_si128(alpha, _mm_srli_epi32(alpha, 16));
        _mm_storeu_si128(at, _mm_min_epu8(pixels, alpha));
    }
#endif
    for (; i < count; ++i) {
        uchar *p = row + i * 4;
        p[0] = std::min(p[0], p[3]);
        p[1] = std::min(p[1], p[3]);
        p[2] = std::min(p[2], p[3]);
    }
}

} // namespace lumetra
