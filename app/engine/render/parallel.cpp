#include "render/parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace lumetra {

void parallelFor(int count, int minPerThread, const std::function<void(int, int)> &work)
{
    if (count <= 0)
        return;
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int threads = std::min(cores, count / std::max(1, minPerThread));
    if (threads <= 1) {
        work(0, count);
        return;
    }
    // Small chunks taken in turn keep both cores busy when some rows cost more than others.
    const int chunk = std::max(1, std::min(minPerThread, count / (threads * 8)));
    std::atomic<int> next{0};
    auto run = [&] {
        for (int begin; (begin = next.fetch_add(chunk)) < count;)
            work(begin, std::min(count, begin + chunk));
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i)
        helpers.emplace_back(run);
    run();
    for (auto &t : helpers)
        t.join();
}

void parallelForPixels(int count, long long pixelsPerItem, const std::function<void(int, int)> &work)
{
    constexpr long long kPixelsPerThread = 1 << 17;
    const long long per = std::max(1LL, pixelsPerItem);
    parallelFor(count, int(std::min<long long>(count + 1LL, (kPixelsPerThread + per - 1) / per)), work);
}

} // namespace lumetra
