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
    {"mosaique", pixelate, pixelateFromSource},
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
    {"negatif", negate, negateFromSource},
    {"gamma", gamma, gammaFromSource},
    {"posterisation", posterize, posterizeFromSource},
    {"niveaux_auto", autoLevels},
    {"contraste_auto", autoContrast},
    {"sombres", deepenShadows, deepenShadowsFromSource},
    {"clairs", boostHighlights, boostHighlightsFromSource},
};
} // namespace

std::span<const FilterEntry> filterTable() { return kTable; }

namespace {
const FilterEntry *findEntry(const QString &key)
{
    for (const auto &entry : kTable)
        if (key == QLatin1String(entry.key))
            return &entry;
    return nullptr;
}
} // namespace

Kernel findKernel(const QString &key)
{
    const FilterEntry *entry = findEntry(key);
    return entry ? entry->kernel : nullptr;
}

SourceKernel findSourceKernel(const QString &key)
{
    const FilterEntry *entry = findEntry(key);
    return entry ? entry->fromSource : nullptr;
}

} // namespace lumetra::filters
