#include "render/parallel.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace lumetra;

namespace {

// Runs parallelFor over count items and counts how often each item was handed out.
std::vector<int> coverage(int count, int minPerThread, const std::function<void(int, int)> &inside = {})
{
    std::vector<std::atomic<int>> seen(static_cast<size_t>(count));
    parallelFor(count, minPerThread, [&](int begin, int end) {
        for (int i = begin; i < end; ++i)
            ++seen[size_t(i)];
        if (inside)
            inside(begin, end);
    });
    return {seen.begin(), seen.end()};
}

} // namespace

TEST(ParallelFor, EveryItemOnceWhateverTheSplit)
{
    for (auto [count, minPer] : {std::pair{1, 1}, {7, 1}, {1000, 3}, {4097, 64}, {10, 100}})
        EXPECT_EQ(coverage(count, minPer), std::vector<int>(size_t(count), 1)) << count << " items, " << minPer;
    EXPECT_TRUE(coverage(0, 1).empty());
}

TEST(ParallelFor, NestedAndConcurrentCallsFinishAndCoverEverything)
{
    // A call from inside a chunk, and calls from several threads at once, while the helpers are busy.
    std::atomic<int> nestedItems{0};
    const auto outer = coverage(64, 1, [&](int, int) {
        coverage(50, 1, [&](int b, int e) { nestedItems += e - b; });
    });
    EXPECT_EQ(outer, std::vector<int>(64, 1));
    EXPECT_EQ(nestedItems.load(), 64 * 50);

    std::vector<std::thread> callers;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&] {
            for (int round = 0; round < 50; ++round)
                if (coverage(300, 2) != std::vector<int>(300, 1))
                    ++wrong;
        });
    for (auto &c : callers)
        c.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(ParallelFor, AnErrorOnTheCallingThreadLeavesTheHelpersToTheNextCall)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one core: no helpers";
    const auto caller = std::this_thread::get_id();
    EXPECT_THROW(parallelFor(1000, 1,
                             [&](int, int) {
                                 if (std::this_thread::get_id() == caller)
                                     throw std::runtime_error("stop");
                                 // Slow on a helper, so that the caller surely gets an item.
                                 std::this_thread::sleep_for(std::chrono::milliseconds(1));
                             }),
                 std::runtime_error);
    // Slow items, so that a free helper surely takes some: the next call is shared again.
    std::atomic<int> onHelpers{0};
    coverage(40, 1, [&](int, int) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (std::this_thread::get_id() != caller)
            ++onHelpers;
    });
    EXPECT_GT(onHelpers.load(), 0);
}
