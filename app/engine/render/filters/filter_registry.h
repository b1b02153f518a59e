#pragma once
// The pixel filters, one row each: the key, the kernel, the menu labels, where the menus show the
// filter and whether it takes a value. This table is the only list of filters: the worker, the
// command line, the menus and the editor's commands all read it, so adding a filter is a kernel
// and a row.

#include "render/filters/filter_kernel.h"

#include <QString>
#include <span>
#include <vector>

namespace lumetra::filters {

// The key of the filter the gamma dialog runs with the exponent it asks for.
inline constexpr const char *kGammaKey = "gamma";

// The groups of filter items in the menus: tones and colours are the two sections of the Adjust
// menu, the others the submenus of the Filter menu.
enum class FilterGroup { none, tones, colours, blur, sharpen, noise, embossAndEdges, artistic, pixelate, optics };

// Where one item of a filter stands: its group and its rank there (1 for the first item).
struct MenuPlace {
    FilterGroup group = FilterGroup::none;
    int rank = 0;
};

struct FilterEntry {
    const char *key;
    Kernel kernel;
    SourceKernel fromSource; // when the filter can read its input in place; else nullptr
    const char *french;      // the menu label (UTF-8); nullptr for a filter reached only through a dialog
    const char *english;
    MenuPlace places[2];     // a filter may show in two groups; an unused place has no group
    bool takesValue = false; // whether the value passed with the key means anything to the kernel
    ImageKernel toImage = nullptr; // when the filter can make its new image itself; else nullptr
};

// Every filter, in the order the keys are tested.
std::span<const FilterEntry> filterTable();

// The filter of that key, or nullptr when no filter has it.
const FilterEntry *findFilter(const QString &key);

// The filters of a menu group, in the order the menu shows them.
std::vector<const FilterEntry *> filtersIn(FilterGroup group);

} // namespace lumetra::filters
