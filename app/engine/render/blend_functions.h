#pragma once
// The blend functions B of the 13 blend keys, as pure functions on un-premultiplied colour
// values in 0..1 (W3C Compositing and Blending Level 1). The separable ones take one channel of
// the source (the layer drawn) and the destination (what is under it); colour and luminosity take
// whole pixels. Written without branches so the compositing loop vectorises.

#include <algorithm>
#include <cmath>

namespace lumetra::blend {

inline float normal(float s, float) { return s; }
inline float multiply(float s, float d) { return s * d; }
inline float screen(float s, float d) { return s + d - s * d; }

inline float hardLight(float s, float d)
{
    return s <= 0.5f ? multiply(2 * s, d) : screen(2 * s - 1, d);
}

// Hard light with the roles swapped.
inline float overlay(float s, float d) { return hardLight(d, s); }

// √x for x in 0.25..1 by two Newton steps from a line (error below 1e-5): the library square root
// keeps an error path for negative input that stops the loop from vectorising.
inline float sqrtQuarterToOne(float x)
{
    float y = 0.4f + 0.6f * x;
    y = 0.5f * (y + x / y);
    return 0.5f * (y + x / y);
}

inline float softLight(float s, float d)
{
    // Both sides computed, then selected: a branch here would stop the loop from vectorising.
    const float root = sqrtQuarterToOne(std::max(d, 0.25f)), poly = ((16 * d - 12) * d + 4) * d;
    const float dd = d <= 0.25f ? poly : root;
    return s <= 0.5f ? d - (1 - 2 * s) * d * (1 - d) : d + (2 * s - 1) * (dd - d);
}

inline float colorDodge(float s, float d)
{
    const float q = std::min(1.f, d / std::max(1 - s, 1e-9f));
    return d <= 0 ? 0.f : (s >= 1 ? 1.f : q);
}

inline float colorBurn(float s, float d)
{
    const float q = 1 - std::min(1.f, (1 - d) / std::max(s, 1e-9f));
    return d >= 1 ? 1.f : (s <= 0 ? 0.f : q);
}

inline float darken(float s, float d) { return std::min(s, d); }
inline float lighten(float s, float d) { return std::max(s, d); }
inline float difference(float s, float d) { return std::abs(d - s); }

// Non-separable helpers: luminance, clipping into gamut, and setting a pixel's luminance.
inline float lum(float r, float g, float b) { return 0.3f * r + 0.59f * g + 0.11f * b; }

inline void clipColor(float &r, float &g, float &b)
{
    const float l = lum(r, g, b);
    const float n = std::min(r, std::min(g, b)), x = std::max(r, std::max(g, b));
    const float low = l / std::max(l - n, 1e-9f), high = (1 - l) / std::max(x - l, 1e-9f);
    const float k = n < 0 ? low : (x > 1 ? high : 1.f);
    r = l + (r - l) * k;
    g = l + (g - l) * k;
    b = l + (b - l) * k;
}

inline void setLum(float &r, float &g, float &b, float l)
{
    const float d = l - lum(r, g, b);
    r += d;
    g += d;
    b += d;
    clipColor(r, g, b);
}

// Hue and saturation of the source, luminance of the destination. In: s, d; out: o.
inline void color(const float s[3], const float d[3], float o[3])
{
    o[0] = s[0];
    o[1] = s[1];
    o[2] = s[2];
    setLum(o[0], o[1], o[2], lum(d[0], d[1], d[2]));
}

// Luminance of the source, hue and saturation of the destination.
inline void luminosity(const float s[3], const float d[3], float o[3])
{
    o[0] = d[0];
    o[1] = d[1];
    o[2] = d[2];
    setLum(o[0], o[1], o[2], lum(s[0], s[1], s[2]));
}

} // namespace lumetra::blend
