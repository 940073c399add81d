#include "core/platform/parallel.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <numeric>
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
            RunInStretches(end - begin, 1000, 8, [&](int b, int e, int) {
                for (int i = begin + b; i < begin + e; ++i)
                    ++seen[size_t(i)];
            });
        });
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](const auto& v) { return v == 1; }));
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
        std::vector<std::pair<int, int>> expected = items;
        std::sort(expected.begin(), expected.end());
        SortInStretches(items, std::less<>(), 1000, 3);
        EXPECT_EQ(items, expected);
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
