#include "core/platform/parallel.h"

#include "core/platform/worker_threads.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace kvl {

namespace {

// One call's stretches. Workers and the caller take the next stretch from
// `next` until none is left, so the call finishes even when no worker is free
// (a call from inside a worker included). Workers that start late find
// nothing to do; the state outlives the call for them.
struct TStretchRun {
    std::function<void(int, int, int)> body;
    int n = 0;
    int parts = 1;
    std::atomic<int> next{0};
    TCountdown left; // stretches not done yet

    int Bound(int part) const { return int((long long)n * part / parts); }

    void Work() {
        for (int part = next++; part < parts; part = next++) {
            body(Bound(part), Bound(part + 1), part);
            left.Done();
        }
    }
};

} // namespace

// The tasks started and not yet waited for. A task is run by whoever takes
// it first: the worker it was handed to, or Wait.
struct TTaskGroup::TState {
    struct TTask {
        std::function<void()> run;
        std::atomic<bool> taken{false};
    };
    std::vector<std::shared_ptr<TTask>> tasks;
    TCountdown left; // tasks not done yet

    void RunOnce(TTask& task) {
        if (task.taken.exchange(true))
            return;
        task.run();
        left.Done();
    }
};

TTaskGroup::TTaskGroup() : m_state(std::make_shared<TState>()) {}

TTaskGroup::~TTaskGroup() {
    Wait();
}

void TTaskGroup::Start(std::function<void()> task) {
    auto t = std::make_shared<TState::TTask>();
    t->run = std::move(task);
    m_state->tasks.push_back(t);
    m_state->left.Add(1);
    // The state outlives the group for a worker that comes late.
    TWorkerThreads::Shared().Start([t, state = m_state] { state->RunOnce(*t); });
}

void TTaskGroup::Wait() {
    for (const auto& t : m_state->tasks)
        m_state->RunOnce(*t);
    m_state->left.Wait();
    m_state->tasks.clear();
}

int StretchCount(int n, int minCount, int maxParts) {
    const int cpus = TWorkerThreads::Processors();
    if (n < minCount || n < 2)
        return 1;
    return std::max(1, std::min({maxParts, cpus, TWorkerThreads::kMaxThreads, n}));
}

void RunInStretches(int n, int minCount, int maxParts,
                    const std::function<void(int, int, int)>& body) {
    const int parts = StretchCount(n, minCount, maxParts);
    if (parts == 1) {
        body(0, n, 0);
        return;
    }
    auto run = std::make_shared<TStretchRun>();
    run->body = body;
    run->n = n;
    run->parts = parts;
    run->left.Add(parts);
    for (int k = 1; k < parts; ++k)
        TWorkerThreads::Shared().Start([run] { run->Work(); });
    run->Work();
    run->left.Wait();
}

void RunWaiting(int n, const std::function<void(int, int)>& body) {
    std::atomic<int> next{0};
    auto work = [&] {
        for (int begin = next.fetch_add(kWaitingRun); begin < n;
             begin = next.fetch_add(kWaitingRun))
            body(begin, std::min(n, begin + kWaitingRun));
    };
    const int threads = std::min(kWaitingThreads, (n + kWaitingRun - 1) / kWaitingRun);
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(std::max(0, threads - 1)));
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
}

void RunSideBySide(const std::vector<std::function<void()>>& tasks, bool inParallel) {
    const int n = int(tasks.size());
    RunInStretches(n, inParallel ? 2 : n + 1, n, [&tasks](int begin, int end, int) {
        for (int k = begin; k < end; ++k)
            tasks[size_t(k)]();
    });
}

} // namespace kvl
