#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace kvl {

// Threads kept for the program's lifetime, for the parallel steps (starting a
// thread can take milliseconds on a busy or virtual machine). A thread that
// runs out of work looks for more for a short while before it sleeps:
// parallel steps often follow one another within microseconds, and waking a
// sleeping thread costs tens of them.
class TWorkerThreads {
public:
    // The most threads a parallel step uses, the caller's included.
    static constexpr int kMaxThreads = 8;

    // The processors this process may run on.
    static int Processors();

    // The program's workers: one fewer than the processors (at least one,
    // at most kMaxThreads - 1), started with the first task.
    static TWorkerThreads& Shared();

    // Runs the task on a worker as soon as one is free.
    void Start(std::function<void()> task);

private:
    explicit TWorkerThreads(int threads) : m_threads(threads) {}
    void Run();
    bool TakeLocked(std::function<void()>& task);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    std::atomic<int> m_queued{0};
    std::atomic<int> m_sleeping{0};
    const int m_threads;
    bool m_started = false;
};

// Pieces of work not done yet, for one thread to wait on: it looks for the
// end a short while before it sleeps, as the workers look for work.
class TCountdown {
public:
    void Add(int count) { m_left.fetch_add(count, std::memory_order_relaxed); }
    // One piece done; the last one wakes the waiter.
    void Done();
    // Returns once every piece added is done.
    void Wait();

private:
    std::atomic<int> m_left{0};
};

} // namespace kvl
