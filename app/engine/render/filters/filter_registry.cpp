/*
 * Holds the pixel filters as one constant table and answers two lookups on it: by key, to run a
 * filter, and by menu group, to list its items in order. The table is checked while it compiles,
 * so a row with no kernel, a repeated key or a gap in a group's ranks stops the build instead of
 * showing up in a menu. Both lookups hand out pointers into the table itself, which lives as long
 * as the program: callers keep them freely and never delete them. Nothing is written after
 * compilation, so the lookups need no lock.
 */
#include "render/filters/filter_registry.h"

#include "render/filters/kernels.h"

#include <algorithm>
#include <string_view>

namespace lumetra::filters {

namespace {

using G = FilterGroup;

// Columns are positional, in the order of FilterEntry's members. Members left out at the end take
// their defaults, which is why the blur rows spell out false: it is there only to reach toImage
// behind it. One pair in the places column leaves the second place in group none.
constexpr FilterEntry kTable[] = {
    // key, kernel, reading in place, French and English labels, menu places
    {"flou", blur, nullptr, "Flou", "Blur", {{G::blur, 1}}, false, blurImage},
    {"flou+", strongBlur, nullptr, "Flou important", "Strong blur", {{G::blur, 2}}, false, strongBlurImage},
    {"nettete", sharpen, nullptr, "Netteté", "Sharpen", {{G::sharpen, 1}}},
    {"nettete+", strongSharpen, nullptr, "Netteté importante", "Strong sharpen", {{G::sharpen, 2}}},
    {"bruit", gaussianNoise, nullptr, "Ajouter du bruit", "Add noise", {{G::noise, 1}}},
    {"relief", emboss, nullptr, "Relief", "Emboss", {{G::embossAndEdges, 1}}},
    {"contours", edges, nullptr, "Contours", "Edges", {{G::embossAndEdges, 2}}},
    {"lueur", edgeGlow, nullptr, "Lueur des contours", "Edge glow", {{G::embossAndEdges, 3}}},
    {"croquis", sketch, nullptr, "Croquis", "Sketch", {{G::artistic, 1}}},
    {"mosaique", pixelate, pixelateFromSource, "Mosaïque", "Pixelate", {{G::pixelate, 1}}},
    {"hexagones", hexagonPixelate, nullptr, "Mosaïque hexagonale", "Hexagon pixelate", {{G::pixelate, 2}}},
    {"trame", colorHalftone, nullptr, "Trame couleur", "Color halftone", {{G::artistic, 2}}},
    {"points", dotScreen, nullptr, "Trame de points", "Dot screen", {{G::artistic, 3}}},
    {"aberration", chromaticAberration, nullptr, "Aberration chromatique", "Chromatic aberration", {{G::optics, 1}}},
    {"bombe", bulge, nullptr, "Bombé", "Bulge", {{G::optics, 2}}},
    {"vignette", vignette, nullptr, "Vignette", "Vignette", {{G::optics, 3}}},
    {"solarisation", solarize, nullptr, "Solarisation", "Solarize", {{G::colours, 5}}},
    {"adoucir", smooth, nullptr, "Adoucir", "Smooth", {{G::blur, 3}}},
    {"gris", grayscale, nullptr, "Niveaux de gris", "Grayscale", {{G::colours, 1}}},
    {"sepia", sepia, nullptr, "Sépia", "Sepia", {{G::colours, 2}}},
    {"negatif", negate, negateFromSource, "Négatif", "Negative", {{G::colours, 3}}},
    {kGammaKey, gamma, gammaFromSource, nullptr, nullptr, {}, true}, // the gamma dialog's, with its exponent
    {"posterisation", posterize, posterizeFromSource, "Postérisation", "Posterize", {{G::colours, 4}, {G::artistic, 4}}},
    {"niveaux_auto", autoLevels, nullptr, "Niveaux automatiques", "Auto levels", {{G::tones, 1}}},
    {"contraste_auto", autoContrast, nullptr, "Contraste automatique", "Auto contrast", {{G::tones, 2}}},
    {"sombres", deepenShadows, deepenShadowsFromSource, "Renforcer les tons sombres", "Deepen shadows", {{G::tones, 3}}},
    {"clairs", boostHighlights, boostHighlightsFromSource, "Renforcer les tons clairs", "Boost highlights",
     {{G::tones, 4}}},
};

// The rank of the entry's item in that group; 0 when it is not there.
constexpr int rankIn(const FilterEntry &entry, FilterGroup group)
{
    // The first place in the group wins, which is enough because wellFormed refuses a row with
    // both places in one group. "posterisation" gives 4 for colours, 4 for artistic and 0 for
    // blur.
    for (const MenuPlace &place : entry.places)
        if (place.group == group && group != G::none)
            return place.rank;
    return 0;
}

// What a row must be for the menus and the worker to agree, checked as the table is compiled.
constexpr bool wellFormed()
{
    for (const FilterEntry &entry : kTable) {
        if (!entry.kernel || !entry.key || (entry.french == nullptr) != (entry.english == nullptr))
            return false;
        const bool shown = entry.places[0].group != G::none || entry.places[1].group != G::none;
        if (shown != (entry.french != nullptr)) // a label is for a menu item, and an item needs one
            return false;
        // rankIn would find only the first of two places in the same group, and the second would
        // never show.
        if (entry.places[0].group != G::none && entry.places[0].group == entry.places[1].group)
            return false;
        // findFilter stops at the first match, so a second row with the same key could never be
        // reached.
        for (const FilterEntry &other : kTable)
            if (&other != &entry && std::string_view(other.key) == entry.key)
                return false;
    }
    return true;
}

// Each group's ranks are 1, 2, … n: no two items in the same rank and no gap.
constexpr bool ranksFollowOn()
{
    for (const FilterEntry &entry : kTable)
        for (const MenuPlace &place : entry.places) {
            if (place.group == G::none)
                continue;
            // Ranks that lie within 1 to items and are each held once can only be 1, 2, … n. With
            // ranks 1, 2 and 4, items is 3 and rank 4 is refused; with 1, 1 and 2, sameRank is 2
            // for the first item.
            int items = 0, sameRank = 0;
            for (const FilterEntry &other : kTable) {
                items += rankIn(other, place.group) != 0;
                sameRank += rankIn(other, place.group) == place.rank;
            }
            if (place.rank < 1 || place.rank > items || sameRank != 1)
                return false;
        }
    return true;
}

static_assert(wellFormed(), "every filter has a kernel and a key of its own; labels exactly for filters in a menu");
static_assert(ranksFollowOn(), "the items of a menu group are ranked 1 to n");

} // namespace

std::span<const FilterEntry> filterTable() { return kTable; }

// The comparison is exact, case included, and reads the key as Latin-1 while the labels are UTF-8:
// keep keys in plain ASCII, or an accented one would not match.
const FilterEntry *findFilter(const QString &key)
{
    for (const FilterEntry &entry : kTable)
        if (key == QLatin1String(entry.key))
            return &entry;
    return nullptr;
}

std::vector<const FilterEntry *> filtersIn(FilterGroup group)
{
    std::vector<const FilterEntry *> found;
    for (const FilterEntry &entry : kTable)
        if (rankIn(entry, group) != 0)
            found.push_back(&entry);
    // The table's order does not matter here: "solarisation" comes before "gris" in it, yet rank 5
    // puts it last among the colours. Ranks within a group are distinct, so an unstable sort still
    // gives one fixed order.
    std::ranges::sort(found, {}, [group](const FilterEntry *entry) { return rankIn(*entry, group); });
    return found;
}

} // namespace lumetra::filters
