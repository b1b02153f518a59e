#pragma once
// Non-destructive colour adjustment of an image layer, its 4 × 5 colour matrices and the
// filter presets.

#include <QString>
#include <array>
#include <vector>

namespace lumetra {

// Four rows (R, G, B, A) of five: four factors on the input channels (0..255) and an offset.
using ColorMatrix = std::array<double, 20>;

constexpr ColorMatrix kIdentityMatrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

struct Adjust {
    double brightness = 0;
    double contrast = 0;
    double saturation = 0;
    double hue = 0; // degrees
    double warmth = 0;
    double blur = 0; // Gaussian sigma over the whole layer
    QString preset = QStringLiteral("Aucun");
    double strength = 1;

    // No colour change (the blur does not count).
    bool neutral() const;
    // No colour change and no blur.
    bool isDefault() const;
    Adjust clone() const { return *this; }
    bool operator==(const Adjust &) const = default;
};

// The matrix that applies b first, then a.
ColorMatrix multiply(const ColorMatrix &a, const ColorMatrix &b);

ColorMatrix brightness(double x);
ColorMatrix contrast(double x);
ColorMatrix warmth(double x);
ColorMatrix saturation(double x);
ColorMatrix hue(double degrees);

struct FilterPreset {
    QString key; // French name, stored in Adjust::preset
    QString english;
    ColorMatrix matrix;
};

// The 14 presets in display order, computed once.
const std::vector<FilterPreset> &presets();
// The preset matrix for a key, or nullptr when the key is unknown.
const ColorMatrix *presetMatrix(const QString &key);

ColorMatrix matrixFor(const Adjust &adjust);

} // namespace lumetra
