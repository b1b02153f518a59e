#pragma once
// The filter keys and their kernels, in the order the keys are tested.

#include "render/filters/filter_kernel.h"

#include <QString>
#include <span>

namespace lumetra::filters {

struct FilterEntry {
    const char *key;
    Kernel kernel;
    SourceKernel fromSource = nullptr; // when the filter can read its input in place
};

std::span<const FilterEntry> filterTable();

// The kernel of key, or nullptr when no filter has that key.
Kernel findKernel(const QString &key);

// The in-place reading form of key's filter, or nullptr when it has none.
SourceKernel findSourceKernel(const QString &key);

} // namespace lumetra::filters
