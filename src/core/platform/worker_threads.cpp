#include "core/platform/worker_threads.h"

#include <algorithm>
#include <chrono>
#include <sched.h>
#include <thread>

namespace kvl {

namespace {

// How long a thread out of work keeps looking before it sleeps.
constexpr auto kLookFor = std::chrono::microseconds(100);

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Whether ready() turned true within kLookFor.
template <class Ready> bool LookFor(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + kLookFor;
    do {
        for (int k = 0; k < 64; ++k) {
            if (ready())
                return true;
            Pause();
        }
    } while (std::chrono::steady_clock::now() < until);
    return ready();
}

} // namespace

int TWorkerThreads::Processors() {
    // Asked once, at the first parallel step. Threads beyond the
    // processors the process may use would only take turns (and a worker
    // looking for work would hold one from the others).
    static const int processors = [] {
        cpu_set_t set;
        if (sched_getaffinity(0, sizeof set, &set) == 0)
            return std::max(1, CPU_COUNT(&set));
        return int(std::max(1u, std::thread::hardware_concurrency()));
    }();
    return processors;
}

TWorkerThreads& TWorkerThreads::Shared() {
    static TWorkerThreads* workers =
        new TWorkerThreads(std::clamp(Processors() - 1, 1, kMaxThreads - 1));
    return *workers;
}

void TWorkerThreads::Start(std::function<void()> task) {
    {
        const std::lock_guard lock(m_mutex);
        if (!m_started) {
            m_started = true;
            for (int k = 0; k < m_threads; ++k)
                std::thread([this] { Run(); }).detach();
        }
        m_queue.push_back(std::move(task));
        m_queued.fetch_add(1, std::memory_order_release);
    }
    // A worker counts itself as sleeping under the lock, before it waits.
    if (m_sleeping.load() > 0)
        m_wake.notify_one();
}

bool TWorkerThreads::TakeLocked(std::function<void()>& task) {
    if (m_queue.empty())
        return false;
    task = std::move(m_queue.front());
    m_queue.pop_front();
    m_queued.fetch_sub(1, std::memory_order_relaxed);
    return true;
}

void TWorkerThreads::Run() {
    std::function<void()> task;
    for (;;) {
        LookFor([this] { return m_queued.load(std::memory_order_acquire) > 0; });
        {
            std::unique_lock lock(m_mutex);
            if (!TakeLocked(task)) {
                ++m_sleeping;
                m_wake.wait(lock, [this] { return !m_queue.empty(); });
                --m_sleeping;
                TakeLocked(task);
            }
        }
        task();
        task = nullptr;
    }
}

void TCountdown::Done() {
    if (m_left.fetch_sub(1, std::memory_order_acq_rel) == 1)
        m_left.notify_all();
}

void TCountdown::Wait() {
    if (LookFor([this] { return m_left.load(std::memory_order_acquire) == 0; }))
        return;
    for (int v = m_left.load(std::memory_order_acquire); v != 0;
         v = m_left.load(std::memory_order_acquire))
        m_left.wait(v, std::memory_order_acquire);
}

} // namespace kvl
