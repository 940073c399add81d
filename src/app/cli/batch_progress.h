#pragma once

#include "cli_command.h"

#include <QtGlobal>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace kvl::cli {

// The progress of a batch of moves on standard error, for as long as the
// object lives: when standard error is a terminal, -q was not given and the
// batch has run for a second, a line with the moves made of the total, a bar
// and the rate, redrawn ten times a second on a thread of its own and
// cleared at the end. Otherwise nothing is started and total is never asked.
class TBatchProgress {
public:
    TBatchProgress(TCliIo& io, const std::function<qint64()>& total);
    ~TBatchProgress();
    TBatchProgress(const TBatchProgress&) = delete;
    TBatchProgress& operator=(const TBatchProgress&) = delete;

private:
    void Show(quint64 base, qint64 total);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace kvl::cli
