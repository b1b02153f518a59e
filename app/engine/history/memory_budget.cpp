/*
 * Asks the system for its physical memory and returns a quarter.
 */
#include "history/memory_budget.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace lumetra {

qint64 defaultHistoryBudget()
{
    constexpr qint64 kUnknown = qint64(1) << 30; // when the system does not say
#ifdef Q_OS_WIN
    MEMORYSTATUSEX status{};
    // The call fails unless this holds the structure's size.
    status.dwLength = sizeof status;
    if (!::GlobalMemoryStatusEx(&status))
        return kUnknown;
    return qint64(status.ullTotalPhys / 4);
#else
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return kUnknown;
    // Widened first because long may be 32 bits: 4194304 pages of 4096 bytes give 4 GiB.
    return qint64(pages) * qint64(pageSize) / 4;
#endif
}

} // namespace lumetra
