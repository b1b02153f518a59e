#include "render/filters/filter_registry.h"

#include "render/filters/kernels.h"

namespace lumetra::filters {

namespace {
constexpr FilterEntry kTable[] = {
    {"flou", blur},
    {"flou+", strongBlur},
    {"nettete", sharpen},
    {"nettete+", strongSharpen},
    {"bruit", gaussianNoise},
    {"relief", emboss},
    {"contours", edges},
    {"lueur", edgeGlow},
    {"croquis", sketch},
    {"mosaique", pixelate},
    {"hexagones", hexagonPixelate},
    {"trame", colorHalftone},
    {"points", dotScreen},
    {"aberration", chromaticAberration},
    {"bombe", bulge},
    {"vignette", vignette},
    {"solarisation", solarize},
    {"adoucir", smooth},
    {"gris", grayscale},
    {"sepia", sepia},
    {"negatif", negate},
    {"gamma", gamma},
    {"posterisation", posterize},
    {"niveaux_auto", autoLevels},
    {"contraste_auto", autoContrast},
    {"sombres", deepenShadows},
    {"clairs", boostHighlights},
};
} // namespace

std::span<const FilterEntry> filterTable() { return kTable; }

Kernel findKernel(const QString &key)
{
    for (const auto &entry : kTable)
        if (key == QLatin1String(entry.key))
            return entry.kernel;
    return nullptr;
}

} // namespace lumetra::filters
