#pragma once
// Colour schemes generated from one seed colour, by tones of the HCT colour space (hue and chroma
// from the CAM16 appearance model, tone = CIE L*). A palette keeps a hue and a chroma and varies
// the tone, so every role of a scheme is a predictable lightness of the seed's hue.

#include "models/color.h"

namespace lumetra {

struct Hct {
    double hue = 0;    // degrees, 0 ≤ hue < 360
    double chroma = 0; // CAM16 chroma
    double tone = 0;   // CIE L*, 0..100
};

Hct hctFromArgb(Color argb);

// The sRGB colour of the given hue and tone with the chroma closest to the one asked for that the
// sRGB gamut allows. Opaque.
Color argbFromHct(double hue, double chroma, double tone);

double lstarFromArgb(Color argb);

class TonalPalette {
public:
    TonalPalette(double hue, double chroma) : m_hue(hue), m_chroma(chroma) {}
    static TonalPalette fromArgb(Color argb);

    Color tone(double t) const { return argbFromHct(m_hue, m_chroma, t); }
    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }

private:
    double m_hue;
    double m_chroma;
};

// The roles of a generated scheme that the screens use.
struct SchemeRoles {
    Color primary;
    Color onPrimary;
    Color primaryContainer;
    Color onPrimaryContainer;
    Color secondary;
    Color onSecondary;
    Color tertiary;
    Color surface;
    Color onSurface;
    Color surfaceVariant;
    Color onSurfaceVariant;
    Color outline;
    Color error;
};

// The "tonal spot" scheme: primary at the seed's hue with chroma 36, secondary chroma 16,
// tertiary 60° further with chroma 24, neutrals with chroma 6 and 8.
SchemeRoles schemeFromSeed(Color seed, bool dark);

} // namespace lumetra
