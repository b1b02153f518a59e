#pragma once
// How much memory the history may keep before its oldest steps go to disk.

#include <QtGlobal>

namespace lumetra {

// A quarter of the machine's physical memory; 1 GiB when that cannot be told.
qint64 defaultHistoryBudget();

} // namespace lumetra
