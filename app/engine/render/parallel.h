#pragma once
// Splits a range of independent items (rows, column strips) across the machine's cores.

#include <functional>

namespace lumetra {

// Calls work(begin, end) on consecutive chunks of [0, count), on the calling thread and helper
// threads kept for the purpose (one per other core), and returns when all are done. Runs inline
// when count is below minPerThread × 2 (handing work over would cost more than it saves), and when
// the helpers are busy with another call (a nested one, or another thread's).
void parallelFor(int count, int minPerThread, const std::function<void(int begin, int end)> &work);

// The same for items of about pixelsPerItem pixels each: a thread gets at least ~128 K pixels, so
// small buffers (the pipette's, a thumbnail's) run inline without starting threads.
void parallelForPixels(int count, long long pixelsPerItem, const std::function<void(int begin, int end)> &work);

} // namespace lumetra
