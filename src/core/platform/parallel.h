#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace kvl {

// The least number of items worth spreading over threads: for readings of
// the disk (each a system call), and for work in memory only, where handing
// the stretches to the threads costs as much as a few thousand items.
constexpr int kParallelReadsFrom = 1000;
constexpr int kParallelWorkFrom = 8192;

// How many stretches RunInStretches splits n items into: one below minCount
// items or on a single processor, else up to maxParts (never more than the
// processors).
int StretchCount(int n, int minCount, int maxParts);

// Calls body(begin, end, part) for the stretches part = 0 .. parts - 1 that
// split [0, n) into contiguous ranges in order, each on its own thread (the
// first on the calling one), and returns when all are done. parts is
// StretchCount(n, minCount, maxParts). body must only write what belongs to
// its own stretch.
void RunInStretches(int n, int minCount, int maxParts,
                    const std::function<void(int begin, int end, int part)>& body);

// Work that waits rather than computes (readings of a file system reached
// over a network, each a round trip) gains from more threads than there are
// processors: RunWaiting calls body(begin, end) over [0, n) in runs of
// kWaitingRun items, taken one after another by up to kWaitingThreads
// threads of the call's own (the caller's among them), so that a slow answer
// holds up only its own run. body must only write what belongs to its run.
constexpr int kWaitingThreads = 32;
constexpr int kWaitingRun = 16;
void RunWaiting(int n, const std::function<void(int begin, int end)>& body);

// Runs the tasks, each on its own thread when inParallel (the first on the
// calling one), and returns when all are done. Tasks must not write what
// another one reads.
void RunSideBySide(const std::vector<std::function<void()>>& tasks, bool inParallel = true);

// Tasks handed to the worker threads one by one while the caller goes on
// making more. Wait runs the tasks no worker has taken yet on the calling
// thread (so that it returns even when every worker is busy, or when called
// from inside a worker) and returns when all are done; the destructor waits
// too. Tasks must not write what another one reads.
class TTaskGroup {
public:
    TTaskGroup();
    ~TTaskGroup();
    TTaskGroup(const TTaskGroup&) = delete;
    TTaskGroup& operator=(const TTaskGroup&) = delete;

    void Start(std::function<void()> task);
    void Wait();

private:
    struct TState;
    std::shared_ptr<TState> m_state;
};

// Sorts items by less: with many items (minCount or more) the stretches of
// RunInStretches are sorted on their own threads and then merged pairwise,
// also in parallel. less must be a strict total order (no two items equal),
// so that the result is the one std::sort gives.
template <class T, class Less>
void SortInStretches(std::vector<T>& items, Less less, int minCount, int maxParts) {
    const int n = int(items.size());
    const int parts = StretchCount(n, minCount, maxParts);
    if (parts == 1) {
        std::sort(items.begin(), items.end(), less);
        return;
    }
    std::vector<std::pair<int, int>> runs(static_cast<size_t>(parts));
    RunInStretches(n, minCount, maxParts, [&](int begin, int end, int part) {
        std::sort(items.begin() + begin, items.begin() + end, less);
        runs[size_t(part)] = {begin, end};
    });
    std::vector<T> other(items.size());
    std::vector<T>* from = &items;
    std::vector<T>* to = &other;
    while (runs.size() > 1) {
        const int pairs = int(runs.size() + 1) / 2;
        std::vector<std::pair<int, int>> merged(static_cast<size_t>(pairs));
        RunInStretches(pairs, 2, pairs, [&](int begin, int end, int) {
            for (int p = begin; p < end; ++p) {
                const auto [b, m] = runs[size_t(2 * p)];
                const int e = size_t(2 * p + 1) < runs.size() ? runs[size_t(2 * p + 1)].second : m;
                std::merge(std::make_move_iterator(from->begin() + b),
                           std::make_move_iterator(from->begin() + m),
                           std::make_move_iterator(from->begin() + m),
                           std::make_move_iterator(from->begin() + e), to->begin() + b, less);
                merged[size_t(p)] = {b, e};
            }
        });
        runs = std::move(merged);
        std::swap(from, to);
    }
    if (from != &items)
        items = std::move(*from);
}

} // namespace kvl
