#include "core/platform/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <numeric>
#include <thread>
#include <vector>

using namespace kvl;

namespace {

// Every item is visited once, the stretches cover [0, n) in order, and a call
// made from inside a stretch finishes too (no free worker is needed).
TEST(Parallel, StretchesCoverEveryItemOnceAndNest) {
    for (int n : {0, 1, 999, 1000, 100003}) {
        SCOPED_TRACE(n);
        std::vector<std::atomic<int>> seen(static_cast<size_t>(n));
        std::vector<std::pair<int, int>> bounds(8, {-1, -1});
        RunInStretches(n, 1000, 8, [&](int begin, int end, int part) {
            bounds[size_t(part)] = {begin, end};
            // The inner b and e count from the start of the outer stretch, so begin is added to
            // reach the item's own index.
            RunInStretches(end - begin, 1000, 8, [&](int b, int e, int) {
                for (int i = begin + b; i < begin + e; ++i)
                    ++seen[size_t(i)];
            });
        });
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](const auto& v) { return v == 1; }));
        // Even n = 0 must give one stretch, [0, 0): with none, bounds[0] would keep its -1.
        const int parts = StretchCount(n, 1000, 8);
        EXPECT_EQ(bounds[0].first, 0);
        for (int p = 1; p < parts; ++p)
            EXPECT_EQ(bounds[size_t(p)].first, bounds[size_t(p - 1)].second);
        EXPECT_EQ(bounds[size_t(parts - 1)].second, n);
    }
}

TEST(Parallel, SortInStretchesGivesTheSortedOrder) {
    for (int n : {0, 5, 1001, 50001}) {
        SCOPED_TRACE(n);
        std::vector<std::pair<int, int>> items;
        for (int i = 0; i < n; ++i)
            items.emplace_back(int((i * 2654435761u) % 1000), i);
        // The second number is unique, so no two pairs are equal and a single sorted order exists,
        // however the sort treats ties.
        std::vector<std::pair<int, int>> expected = items;
        std::sort(expected.begin(), expected.end());
        SortInStretches(items, std::less<>(), 1000, 3);
        EXPECT_EQ(items, expected);
    }
}

// Workers that have gone to sleep wake for the next step (every stretch
// waits until a second thread has joined in, which a caller left alone never
// sees), and a caller that waits long for the last stretch is woken when it
// ends.
TEST(Parallel, SleepingWorkersAndCallerWake) {
    const int parts = StretchCount(8, 1, 8);
    if (parts < 2)
        GTEST_SKIP() << "one processor";
    for (int round = 0; round < 3; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::atomic<int> entered{0}, done{0};
        std::atomic<bool> alone{false};
        RunInStretches(8, 1, 8, [&](int, int, int part) {
            ++entered;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (entered < 2 && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            alone = alone || entered < 2;
            if (part == parts - 1)
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            ++done;
        });
        EXPECT_FALSE(alone);
        EXPECT_EQ(done, parts);
    }
}

// Every task runs once, whether a worker or Wait takes it, also when they
// are started from inside stretches that keep every worker busy; the group
// can be used again after Wait.
TEST(Parallel, TaskGroupRunsEveryTaskOnce) {
    constexpr int kTasks = 200;
    std::vector<std::atomic<int>> runs(kTasks);
    RunInStretches(kTasks, 1, 8, [&](int begin, int end, int) {
        TTaskGroup group;
        for (int round = 0; round < 2; ++round) {
            for (int t = begin; t < end; ++t)
                group.Start([&runs, t] { ++runs[size_t(t)]; });
            group.Wait();
        }
    });
    EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](const auto& v) { return v == 2; }));
}

} // namespace
