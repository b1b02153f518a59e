#pragma once
// The filter keys and their kernels, in the order the keys are tested.

#include "render/filters/filter_kernel.h"

#include <QString>
#include <span>

namespace lumetra::filters {

struct FilterEntry {
    const char *key;
    Kernel kernel;
};

std::span<const FilterEntry> filterTable();

// The kernel of key, or nullptr when no filter has that key.
Kernel findKernel(const QString &key);

} // namespace lumetra::filters
