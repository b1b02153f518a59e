/*
 * Converts between sRGB and HCT and builds schemes from tones. On the way in, channels become
 * linear light, then XYZ, then hue and chroma through CAM16, while tone comes from Y alone. On the
 * way out there is no closed formula, so argbFromHct searches: jForY bisects J until Y is right
 * and, if sRGB cannot hold the result, a second bisection lowers the chroma. camFromXyz and
 * xyzFromCam share one set of viewing conditions and must stay inverses of each other.
 */
#include "palette/tonal_palette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lumetra {

namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

constexpr double kPi = 3.14159265358979323846;

Vec3 mul(const Mat3 &m, const Vec3 &v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// The middle row gives Y and sums to 1, so white, 100 in each linear channel, has Y = 100. The 0
// to 100 scale is assumed throughout.
constexpr Mat3 kSrgbToXyz{{{0.41233895, 0.35762064, 0.18051042}, {0.2126, 0.7152, 0.0722}, {0.01932141, 0.11916382, 0.95034478}}};
constexpr Mat3 kXyzToSrgb{{{3.2413774792388685, -1.5376652402851851, -0.49885366846268053},
                           {-0.9691452513005321, 1.8758853451067872, 0.04156585616912061},
                           {0.05562093689691305, -0.20395524564742123, 1.0571799111220335}}};
// CAT16 cone response.
constexpr Mat3 kXyzToCone{{{0.401288, 0.650173, -0.051461}, {-0.250268, 1.204414, 0.045854}, {-0.002079, 0.048952, 0.953127}}};
// Inverse of kXyzToCone up to rounding; the two only make sense changed as a pair.
constexpr Mat3 kConeToXyz{{{1.8620678, -1.0112547, 0.14918678}, {0.38752654, 0.62144744, -0.00897398}, {-0.01584150, -0.03412294, 1.0499644}}};
constexpr Vec3 kWhitePoint{95.047, 100.0, 108.883}; // D65

double linearized(int channel)
{
    const double n = channel / 255.0;
    return (n <= 0.040449936 ? n / 12.92 : std::pow((n + 0.055) / 1.055, 2.4)) * 100.0;
}

// Clamping absorbs the slight overshoot that linearRgbAt tolerates. A negative input takes the
// linear branch, so pow never sees it.
int delinearized(double linear)
{
    const double n = linear / 100.0;
    const double d = n <= 0.0031308 ? n * 12.92 : 1.055 * std::pow(n, 1.0 / 2.4) - 0.055;
    return std::clamp(int(std::lround(d * 255.0)), 0, 255);
}

// Example: L* 50 gives ft = 66 / 116 = 0.569, whose cube is 0.184, so Y is about 18.4. Dark tones
// use the straight segment instead of the cube.
double yFromLstar(double lstar)
{
    const double ft = (lstar + 16.0) / 116.0;
    const double ft3 = ft * ft * ft;
    return (ft3 > 216.0 / 24389.0 ? ft3 : (116.0 * ft - 16.0) / (24389.0 / 27.0)) * 100.0;
}

double lstarFromY(double y)
{
    const double v = y / 100.0;
    return v <= 216.0 / 24389.0 ? v * (24389.0 / 27.0) : 116.0 * std::cbrt(v) - 16.0;
}

double sign(double v) { return v < 0 ? -1.0 : (v > 0 ? 1.0 : 0.0); }

// The standard viewing conditions: D65 white, adapting luminance of a 50 L* grey at 200 lux,
// average surround, background L* 50.
struct ViewingConditions {
    double n, aw, nbb, ncb, c, nc, fl, fLRoot, z;
    Vec3 rgbD;

    static const ViewingConditions &standard()
    {
        // Built on first use and then shared; initialisation of a local static is thread-safe.
        static const ViewingConditions vc = make();
        return vc;
    }

    static ViewingConditions make()
    {
        ViewingConditions v{};
        const double adaptingLuminance = 200.0 / kPi * yFromLstar(50.0) / 100.0;
        const double surround = 2.0;
        const Vec3 rgbW = mul(kXyzToCone, kWhitePoint);
        const double f = 0.8 + surround / 10.0;
        // With a surround of 2.0, f is 1.0, so the first branch applies and c comes to 0.69.
        v.c = f >= 0.9 ? 0.59 + (0.69 - 0.59) * ((f - 0.9) * 10.0) : 0.525 + (0.59 - 0.525) * ((f - 0.8) * 10.0);
        double d = f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
        d = std::clamp(d, 0.0, 1.0);
        v.nc = f;
        // Scales each cone channel towards the white point by the degree of adaptation d: 1 would
        // bring white to 100 in every channel, 0 would leave the channels alone.
        for (int i = 0; i < 3; ++i)
            v.rgbD[i] = d * (100.0 / rgbW[i]) + 1.0 - d;
        const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
        const double k4 = k * k * k * k;
        const double k4F = 1.0 - k4;
        v.fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
        v.fLRoot = std::pow(v.fl, 0.25);
        v.n = yFromLstar(50.0) / kWhitePoint[1];
        v.z = 1.48 + std::sqrt(v.n);
        v.nbb = 0.725 / std::pow(v.n, 0.2);
        v.ncb = v.nbb;
        Vec3 rgbA{};
        for (int i = 0; i < 3; ++i) {
            const double af = std::pow(v.fl * v.rgbD[i] * rgbW[i] / 100.0, 0.42);
            rgbA[i] = 400.0 * af / (af + 27.13);
        }
        // The achromatic response of white. camFromXyz divides by it, so white comes out at J =
        // 100; the weights equal those of p2 there.
        v.aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * v.nbb;
        return v;
    }
};

struct Cam {
    double hue, chroma, j;
};

Cam camFromXyz(const Vec3 &xyz)
{
    const auto &vc = ViewingConditions::standard();
    const Vec3 cone = mul(kXyzToCone, xyz);
    Vec3 adapted{};
    for (int i = 0; i < 3; ++i) {
        const double rd = vc.rgbD[i] * cone[i];
        // Cone responses can be negative, and pow of a negative base with a fractional exponent is
        // NaN, so the magnitude is compressed and the sign put back.
        const double af = std::pow(vc.fl * std::abs(rd) / 100.0, 0.42);
        adapted[i] = sign(rd) * 400.0 * af / (af + 27.13);
    }
    const double a = (11.0 * adapted[0] - 12.0 * adapted[1] + adapted[2]) / 11.0;
    const double b = (adapted[0] + adapted[1] - 2.0 * adapted[2]) / 9.0;
    const double u = (20.0 * adapted[0] + 20.0 * adapted[1] + 21.0 * adapted[2]) / 20.0;
    const double p2 = (40.0 * adapted[0] + 20.0 * adapted[1] + adapted[2]) / 20.0;
    double hue = std::atan2(b, a) * 180.0 / kPi;
    if (hue < 0)
        hue += 360.0;
    // Adding 360 to a tiny negative angle can round to exactly 360, which has to wrap to 0 to keep
    // hue below 360.
    if (hue >= 360.0)
        hue -= 360.0;
    const double ac = p2 * vc.nbb;
    const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
    // A shift of 360 degrees leaves the cosine unchanged, which is why xyzFromCam can use the hue
    // as it is.
    const double huePrime = hue < 20.14 ? hue + 360.0 : hue;
    const double eHue = 0.25 * (std::cos(huePrime * kPi / 180.0 + 2.0) + 3.8);
    const double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
    const double t = p1 * std::hypot(a, b) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    return {hue, alpha * std::sqrt(j / 100.0), j};
}

Vec3 xyzFromCam(double j, double chroma, double hue)
{
    const auto &vc = ViewingConditions::standard();
    // J = 0 would divide by zero; black and grey both take alpha 0, which makes a and b vanish
    // below.
    const double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(j / 100.0);
    const double t = std::pow(alpha / std::pow(1.64 - std::pow(0.29, vc.n), 0.73), 1.0 / 0.9);
    const double hRad = hue * kPi / 180.0;
    const double eHue = 0.25 * (std::cos(hRad + 2.0) + 3.8);
    const double ac = vc.aw * std::pow(j / 100.0, 1.0 / vc.c / vc.z);
    const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double p2 = ac / vc.nbb;
    const double hSin = std::sin(hRad);
    const double hCos = std::cos(hRad);
    const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
    const double a = gamma * hCos;
    const double b = gamma * hSin;
    const Vec3 adapted{(460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0, (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0,
                       (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0};
    Vec3 cone{};
    for (int i = 0; i < 3; ++i) {
        // A response above 400 turns the quotient negative; raising that to a fractional power
        // would give NaN, so it is held at 0.
        const double base = std::max(0.0, 27.13 * std::abs(adapted[i]) / (400.0 - std::abs(adapted[i])));
        cone[i] = sign(adapted[i]) * (100.0 / vc.fl) * std::pow(base, 1.0 / 0.42) / vc.rgbD[i];
    }
    return mul(kConeToXyz, cone);
}

Color greyOfTone(double tone)
{
    // Example: tone 50 has Y 18.4, which encodes to channel value 119.
    const int v = delinearized(yFromLstar(tone));
    return argb(255, v, v, v);
}

// The J (lightness) at which the colour of this hue and chroma reaches the given Y. Y grows with
// J along a line of constant hue and chroma, so bisection finds it.
double jForY(double hue, double chroma, double y)
{
    double lo = 0.0;
    double hi = 100.0;
    // Sixty halvings shrink the 0 to 100 interval to about the precision of a double.
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2.0;
        if (xyzFromCam(mid, chroma, hue)[1] < y)
            lo = mid;
        else
            hi = mid;
    }
    return (lo + hi) / 2.0;
}

// Linear sRGB (0..100) of the colour with this hue, chroma and Y, if the gamut holds it.
bool linearRgbAt(double hue, double chroma, double y, Vec3 &out)
{
    // out is filled even when the colour is refused, which argbFromHct uses for its grey starting
    // value.
    const Vec3 xyz = xyzFromCam(jForY(hue, chroma, y), chroma, hue);
    out = mul(kXyzToSrgb, xyz);
    constexpr double eps = 0.01;
    // Written as a negated range test so that a NaN channel is refused too.
    for (double c : out)
        if (!(c >= -eps && c <= 100.0 + eps))
            return false;
    return true;
}

} // namespace

double lstarFromArgb(Color c)
{
    return lstarFromY(mul(kSrgbToXyz, {linearized(redOf(c)), linearized(greenOf(c)), linearized(blueOf(c))})[1]);
}

Hct hctFromArgb(Color c)
{
    const Vec3 xyz = mul(kSrgbToXyz, {linearized(redOf(c)), linearized(greenOf(c)), linearized(blueOf(c))});
    const Cam cam = camFromXyz(xyz);
    return {cam.hue, cam.chroma, lstarFromY(xyz[1])};
}

Color argbFromHct(double hue, double chroma, double tone)
{
    // Without chroma the hue has no effect, and the two ends of the tone scale are black and
    // white, so the search is skipped.
    if (chroma < 0.0001 || tone < 0.0001 || tone > 99.9999)
        return greyOfTone(std::clamp(tone, 0.0, 100.0));
    // Brings any finite hue into 0 to 360: -30 becomes 330, and 390, which a tertiary hue can
    // reach, becomes 30.
    hue = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0);
    const double y = yFromLstar(tone);
    Vec3 rgb{};
    if (!linearRgbAt(hue, chroma, y, rgb)) {
        // Out of gamut: the largest chroma the gamut holds at this hue and tone.
        double lo = 0.0;
        double hi = chroma;
        Vec3 best{};
        // Starts from the grey of this tone so that best holds a usable colour even if no chroma
        // tried below fits.
        linearRgbAt(hue, 0.0, y, best);
        // Keeps lo inside the gamut and hi outside it. Each probe runs jForY's sixty steps, so an
        // out-of-gamut colour costs over 2,400 conversions.
        for (int i = 0; i < 40; ++i) {
            const double mid = (lo + hi) / 2.0;
            Vec3 candidate{};
            if (linearRgbAt(hue, mid, y, candidate)) {
                lo = mid;
                best = candidate;
            } else {
                hi = mid;
            }
        }
        rgb = best;
    }
    return argb(255, delinearized(rgb[0]), delinearized(rgb[1]), delinearized(rgb[2]));
}

TonalPalette TonalPalette::fromArgb(Color c)
{
    const Hct h = hctFromArgb(c);
    return TonalPalette(h.hue, h.chroma);
}

SchemeRoles schemeFromSeed(Color seed, bool dark)
{
    // The seed's chroma and tone are dropped, so a pale and a vivid seed of equal hue give the
    // same scheme. The error palette ignores the seed altogether.
    const double hue = hctFromArgb(seed).hue;
    const TonalPalette primary(hue, 36.0);
    const TonalPalette secondary(hue, 16.0);
    const TonalPalette tertiary(hue + 60.0, 24.0);
    const TonalPalette neutral(hue, 6.0);
    const TonalPalette neutralVariant(hue, 8.0);
    const TonalPalette error(25.0, 84.0);
    SchemeRoles s{};
    if (dark) {
        // Filled by position: both lists must follow the field order of SchemeRoles, and since all
        // fields are colours the compiler cannot catch a swap.
        s = {primary.tone(80), primary.tone(20), primary.tone(30), primary.tone(90), secondary.tone(80),
             secondary.tone(20), tertiary.tone(80), neutral.tone(6), neutral.tone(90), neutralVariant.tone(30),
             neutralVariant.tone(80), neutralVariant.tone(60), error.tone(80)};
    } else {
        s = {primary.tone(40), primary.tone(100), primary.tone(90), primary.tone(10), secondary.tone(40),
             secondary.tone(100), tertiary.tone(40), neutral.tone(98), neutral.tone(10), neutralVariant.tone(90),
             neutralVariant.tone(30), neutralVariant.tone(50), error.tone(40)};
    }
    return s;
}

} // namespace lumetra
