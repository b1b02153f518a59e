#pragma once
// Source-over of premultiplied 32-bit pixels, d = s + d·(255 − αs)/255, the way QPainter's
// raster engine rounds it. The channel order does not matter as long as alpha is the top byte.

#include <QtGlobal>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumetra {

// x·a/255 rounded, on each byte of a pixel, two bytes at a time.
inline quint32 scaledPixel(quint32 pixel, quint32 a)
{
    quint32 low = (pixel & 0x00FF00FFu) * a + 0x00800080u;
    low = ((low + ((low >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    quint32 high = ((pixel >> 8) & 0x00FF00FFu) * a + 0x00800080u;
    high = (high + ((high >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return low | high;
}

inline quint32 overPixel(quint32 source, quint32 destination)
{
    const quint32 alpha = source >> 24;
    return alpha == 255 ? source : source + scaledPixel(destination, 255 - alpha);
}

#if defined(__SSE2__)
// d·(255 − α)/255, rounded, on 16-bit channels, α given per channel.
inline __m128i underAlpha(__m128i d, __m128i alphas)
{
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), alphas)), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Four premultiplied pixels s drawn over four pixels d.
inline __m128i overFour(__m128i s, __m128i d)
{
    const __m128i zero = _mm_setzero_si128();
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(d, zero)) == 0xFFFF) // a glow drawn first into a cleared layer
        return s;
    __m128i alphas = _mm_srli_epi32(s, 24);
    alphas = _mm_packs_epi32(alphas, alphas);   // α0 α1 α2 α3 (twice), 16 bits each
    alphas = _mm_unpacklo_epi16(alphas, alphas); // α0 α0 α1 α1 α2 α2 α3 α3
    const __m128i low = underAlpha(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(alphas, alphas));
    const __m128i high = underAlpha(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(alphas, alphas));
    return _mm_adds_epu8(s, _mm_packus_epi16(low, high));
}
#endif

} // namespace lumetra
