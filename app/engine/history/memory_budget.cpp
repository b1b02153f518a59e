#include "history/memory_budget.h"

#include <unistd.h>

namespace lumetra {

qint64 defaultHistoryBudget()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return qint64(1) << 30;
    return qint64(pages) * qint64(pageSize) / 4;
}

} // namespace lumetra
