/*
 * Builds 4x5 colour matrices, stored row by row with the fifth column as an offset on a 0 to 255
 * scale, and folds a set of adjustments into one of them. Each setting has a function giving its
 * matrix, presets come from a table built once, and matrixFor chains them with multiply, so a
 * pixel needs a single matrix however many settings are in use. Blur is no part of the matrix.
 */
#include "models/adjust.h"

#include <cmath>
#include <numbers>

namespace lumetra {

bool Adjust::neutral() const
{
    // Strength is not tested, since blending the identity preset with the identity changes nothing
    // at any strength.
    return brightness == 0 && contrast == 0 && saturation == 0 && hue == 0 && warmth == 0 &&
           preset == QLatin1String("Aucun");
}

bool Adjust::isDefault() const { return neutral() && blur == 0; }

// The result applies b first and a second, so the order of the arguments matters.
ColorMatrix multiply(const ColorMatrix &a, const ColorMatrix &b)
{
    ColorMatrix out{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 5; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[i * 5 + k] * b[k * 5 + j];
            // b is treated as having a fifth row of 0 0 0 0 1, so a's own offset enters the last
            // column only. If a doubles and adds 10 and b adds 5, the offset becomes 2 * 5 + 10 =
            // 20.
            if (j == 4)
                sum += a[i * 5 + 4];
            out[i * 5 + j] = sum;
        }
    }
    return out;
}

namespace {

ColorMatrix rows(std::array<double, 5> r, std::array<double, 5> g, std::array<double, 5> b)
{
    ColorMatrix m{};
    for (int j = 0; j < 5; ++j) {
        m[j] = r[j];
        m[5 + j] = g[j];
        m[10 + j] = b[j];
    }
    m[18] = 1; // alpha row [0, 0, 0, 1, 0]
    return m;
}

ColorMatrix offsets(double r, double g, double b)
{
    return rows({1, 0, 0, 0, r}, {0, 1, 0, 0, g}, {0, 0, 1, 0, b});
}

} // namespace

ColorMatrix brightness(double x)
{
    const double d = x * 255 * 0.6;
    return offsets(d, d, d);
}

ColorMatrix contrast(double x)
{
    // The slope is gentler below zero so that -1 still keeps a gain of 0.1 instead of turning the
    // picture over.
    const double f = x > 0 ? 1.5 : 0.9;
    const double c = 1 + f * x;
    // Keeps mid-grey in place: for x = 1 the gain is 2.5 and the offset -192, and 128 * 2.5 - 192
    // is 128 again.
    const double o = (1 - c) * 128;
    return rows({c, 0, 0, 0, o}, {0, c, 0, 0, o}, {0, 0, c, 0, o});
}

ColorMatrix warmth(double x) { return offsets(30 * x, 9 * x, -30 * x); }

ColorMatrix saturation(double x)
{
    // The three weights add up to 1, so each row does too and greys stay as they are. At x = -1, s
    // is 0 and all three rows become the same weighted sum, a grey picture; at 0 the matrix is the
    // identity.
    const double s = x + 1, u = 1 - s;
    return rows({0.2126 * u + s, 0.7152 * u, 0.0722 * u, 0, 0},
                {0.2126 * u, 0.7152 * u + s, 0.0722 * u, 0, 0},
                {0.2126 * u, 0.7152 * u, 0.0722 * u + s, 0, 0});
}

ColorMatrix hue(double degrees)
{
    // The cosine and sine terms cancel out along each row, leaving a sum of 1, so greys keep their
    // value at any angle.
    const double t = degrees * std::numbers::pi / 180;
    const double C = std::cos(t), S = std::sin(t);
    return rows({0.213 + 0.787 * C - 0.213 * S, 0.715 - 0.715 * C - 0.715 * S, 0.072 - 0.072 * C + 0.928 * S, 0, 0},
                {0.213 - 0.213 * C + 0.143 * S, 0.715 + 0.285 * C + 0.140 * S, 0.072 - 0.072 * C - 0.283 * S, 0, 0},
                {0.213 - 0.213 * C - 0.787 * S, 0.715 - 0.715 * C + 0.715 * S, 0.072 + 0.928 * C + 0.072 * S, 0, 0});
}

const std::vector<FilterPreset> &presets()
{
    // Built on the first call and never changed afterwards, so the pointers presetMatrix returns
    // stay valid.
    static const std::vector<FilterPreset> table = [] {
        const ColorMatrix sepia = rows({0.393, 0.769, 0.189, 0, 0}, {0.349, 0.686, 0.168, 0, 0},
                                       {0.272, 0.534, 0.131, 0, 0});
        const ColorMatrix cinemaTint = rows({1, 0, 0, 0, -6}, {0, 1, 0, 0, 6}, {0, 0, 1.1, 0, 14});
        const ColorMatrix powderPink = rows({1, 0.05, 0.05, 0, 12}, {0, 0.95, 0, 0, 0}, {0.05, 0, 1, 0, 14});
        const ColorMatrix inverted = rows({-1, 0, 0, 0, 255}, {0, -1, 0, 0, 255}, {0, 0, -1, 0, 255});
        return std::vector<FilterPreset>{
            {QStringLiteral("Aucun"), QStringLiteral("None"), kIdentityMatrix},
            {QStringLiteral("Noir et blanc"), QStringLiteral("Black & white"), saturation(-1)},
            {QStringLiteral("N&B contrasté"), QStringLiteral("Contrast B&W"), multiply(contrast(0.45), saturation(-1))},
            {QStringLiteral("Sépia"), QStringLiteral("Sepia"), sepia},
            {QStringLiteral("Vintage"), QStringLiteral("Vintage"),
             multiply(warmth(0.5), multiply(contrast(-0.15), saturation(-0.35)))},
            {QStringLiteral("Éclatant"), QStringLiteral("Vivid"), multiply(contrast(0.2), saturation(0.5))},
            {QStringLiteral("Doré"), QStringLiteral("Golden"), multiply(warmth(0.9), saturation(0.15))},
            {QStringLiteral("Froid"), QStringLiteral("Cool"), warmth(-0.8)},
            {QStringLiteral("Cinéma"), QStringLiteral("Cinema"), multiply(contrast(0.25), cinemaTint)},
            {QStringLiteral("Délavé"), QStringLiteral("Faded"),
             multiply(brightness(0.12), multiply(contrast(-0.35), saturation(-0.2)))},
            {QStringLiteral("Nuit"), QStringLiteral("Night"),
             multiply(brightness(-0.12), multiply(warmth(-0.6), saturation(-0.3)))},
            {QStringLiteral("Rose poudré"), QStringLiteral("Powder pink"), powderPink},
            {QStringLiteral("Violet rêve"), QStringLiteral("Dream purple"), multiply(hue(20), saturation(0.2))},
            {QStringLiteral("Inversé"), QStringLiteral("Inverted"), inverted},
        };
    }();
    return table;
}

// The match is exact, accents and case included; an unknown key gives null, which matrixFor treats
// as the identity.
const ColorMatrix *presetMatrix(const QString &key)
{
    for (const FilterPreset &p : presets())
        if (p.key == key)
            return &p.matrix;
    return nullptr;
}

ColorMatrix matrixFor(const Adjust &adjust)
{
    const ColorMatrix *preset = presetMatrix(adjust.preset);
    const ColorMatrix &p = preset ? *preset : kIdentityMatrix;
    ColorMatrix m{};
    // Strength 0 gives the identity and 1 the full preset. Inversion at 0.5 has a gain of 1 + (-1
    // - 1) * 0.5 = 0 and an offset of 127.5, a flat grey.
    for (size_t i = 0; i < m.size(); ++i)
        m[i] = kIdentityMatrix[i] + (p[i] - kIdentityMatrix[i]) * adjust.strength;
    // Each step multiplies on the left and so acts after those before it: preset, hue, saturation,
    // warmth, contrast, brightness. Reordering them changes the picture, as contrast scales the
    // offsets warmth has added but not the one brightness adds last.
    if (adjust.hue != 0)
        m = multiply(hue(adjust.hue), m);
    if (adjust.saturation != 0)
        m = multiply(saturation(adjust.saturation), m);
    if (adjust.warmth != 0)
        m = multiply(warmth(adjust.warmth), m);
    if (adjust.contrast != 0)
        m = multiply(contrast(adjust.contrast), m);
    if (adjust.brightness != 0)
        m = multiply(brightness(adjust.brightness), m);
    return m;
}

} // namespace lumetra
