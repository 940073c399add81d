#include "ui/dialogs/rename_thread.h"

#include "core/model/file_entry.h"

namespace kvl {

TRenameThread::TRenameThread(std::vector<TRenameRow> rows, QObject* context, TRowImageCall rowImage,
                             TBatchRecord* batch)
    : m_rows(std::move(rows)), m_context(context), m_rowImage(std::move(rowImage)) {
    m_journal.Batch = batch;
}

TRenameThread::~TRenameThread() {
    Detach();
    wait();
}

void TRenameThread::Pause() {
    std::lock_guard lock(m_channel->Mutex);
    m_channel->Paused = true;
}

void TRenameThread::Resume() {
    {
        std::lock_guard lock(m_channel->Mutex);
        m_channel->Paused = false;
    }
    m_channel->Cond.notify_all();
}

void TRenameThread::Detach() {
    m_stop.store(true);
    {
        std::lock_guard lock(m_channel->Mutex);
        m_channel->Detached = true;
        m_channel->Paused = false;
    }
    m_channel->Cond.notify_all();
}

void TRenameThread::run() {
    m_result.store(rsRunning);
    m_result.store(Execute());
    WaitRowsShown();
}

int TRenameThread::Execute() {
    for (int i = 0; i < int(m_rows.size()); ++i) {
        PassGate();
        if (m_stop.load())
            return rsAborted;
        m_currentRow.store(i);
        const TRenameRow& row = m_rows[size_t(i)];
        if (!row.Checked)
            continue;
        int image = riSkipped;
        if (row.Entry->Status != stRenamed)
            image = RenameForward(row.Entry, &m_journal) ? riRenamed : riFailed;
        if (m_stop.load())
            return rsAborted;
        CallRowImage(i, image);
        if (image == riFailed)
            return rsFailed;
    }
    return rsDone;
}

void TRenameThread::CallRowImage(int row, int image) {
    std::shared_ptr<TChannel> channel = m_channel;
    std::unique_lock lock(channel->Mutex);
    channel->Cond.wait(lock,
                       [&] { return channel->Pending.size() < kMaxLag || channel->Detached; });
    if (channel->Detached)
        return;
    channel->Pending.emplace_back(row, image);
    if (channel->CallQueued)
        return;
    channel->CallQueued = true;
    QMetaObject::invokeMethod(
        m_context,
        [channel, call = m_rowImage] {
            std::vector<std::pair<int, int>> rows;
            {
                std::lock_guard taken(channel->Mutex);
                if (channel->Detached)
                    return;
                rows.swap(channel->Pending);
                channel->CallQueued = false;
            }
            channel->Cond.notify_all();
            for (const auto& [r, i] : rows)
                call(r, i);
        },
        Qt::QueuedConnection);
}

void TRenameThread::WaitRowsShown() {
    std::unique_lock lock(m_channel->Mutex);
    m_channel->Cond.wait(lock, [this] {
        return (m_channel->Pending.empty() && !m_channel->CallQueued) || m_channel->Detached;
    });
}

void TRenameThread::PassGate() {
    std::unique_lock lock(m_channel->Mutex);
    m_channel->Cond.wait(lock, [this] { return !m_channel->Paused || m_channel->Detached; });
}

} // namespace kvl
