#pragma once
// The blend functions B of the blend keys, as pure functions on un-premultiplied colour values in
// 0..1 (W3C Compositing and Blending Level 1). The separable ones take one channel of the source
// (the layer drawn) and the destination (what is under it); colour, luminosity, hue and saturation
// take whole pixels. Written without branches so the compositing loop vectorises. The Porter-Duff
// operators at the end have no blend function: they give the factors of source and destination.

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
inline float exclusion(float s, float d) { return s + d - 2 * s * d; }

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

// A pixel's saturation (max − min) set to sat, keeping the order of its channels (the W3C SetSat:
// the middle channel keeps its place between the two others).
inline void setSat(float c[3], float sat)
{
    const float n = std::min(c[0], std::min(c[1], c[2])), x = std::max(c[0], std::max(c[1], c[2]));
    const float k = x > n ? sat / std::max(x - n, 1e-9f) : 0.f;
    for (int i = 0; i < 3; ++i)
        c[i] = (c[i] - n) * k;
}

inline float sat(const float c[3])
{
    return std::max(c[0], std::max(c[1], c[2])) - std::min(c[0], std::min(c[1], c[2]));
}

// Hue of the source, saturation and luminance of the destination.
inline void hue(const float s[3], const float d[3], float o[3])
{
    o[0] = s[0];
    o[1] = s[1];
    o[2] = s[2];
    setSat(o, sat(d));
    setLum(o[0], o[1], o[2], lum(d[0], d[1], d[2]));
}

// Saturation of the source, hue and luminance of the destination.
inline void saturation(const float s[3], const float d[3], float o[3])
{
    o[0] = d[0];
    o[1] = d[1];
    o[2] = d[2];
    setSat(o, sat(s));
    setLum(o[0], o[1], o[2], lum(d[0], d[1], d[2]));
}

// Porter-Duff operators: out = src·source + dst·destination, on premultiplied colour and alpha
// alike, the factors taken from the source's alpha as and the destination's ad.
struct Factors {
    float source;
    float destination;
};
inline Factors plus(float, float) { return {1, 1}; }
inline Factors destinationIn(float as, float) { return {0, as}; }
inline Factors destinationOut(float as, float) { return {0, 1 - as}; }
inline Factors sourceAtop(float as, float ad) { return {ad, 1 - as}; }
inline Factors destinationAtop(float as, float ad) { return {1 - ad, as}; }

} // namespace lumetra::blend
