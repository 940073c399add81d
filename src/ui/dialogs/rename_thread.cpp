#include "ui/dialogs/rename_thread.h"

#include "core/model/file_entry.h"
#include "core/model/file_list.h"

#include <QHash>

namespace kvl {

TRenameThread::TRenameThread(std::vector<TRenameRow> rows, QObject* context, TRowImageCall rowImage,
                             TBatchRecord* batch, TChainPlan plan)
    : m_rows(std::move(rows)), m_plan(std::move(plan)), m_context(context),
      m_rowImage(std::move(rowImage)) {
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
    if (m_plan.Chained())
        return ExecuteChained();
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
        // The log lists the moves of every run in the order made, a chained
        // run's and a retry's alike.
        if (image == riRenamed)
            row.Entry->MoveOrder = row.Entry->Owner->NextMoveOrder();
        if (m_stop.load())
            return rsAborted;
        CallRowImage(i, image);
        if (image == riFailed)
            return rsFailed;
    }
    return rsDone;
}

int TRenameThread::ExecuteChained() {
    QHash<const TKvlFile*, int> rowOf;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const TRenameRow& row = m_rows[size_t(i)];
        rowOf.insert(row.Entry, i);
        if (row.Checked && row.Entry->Status == stRenamed)
            CallRowImage(i, riSkipped);
    }
    TKvlFileList& list = *m_plan.Entries.first()->Owner;
    for (int unit = 0; unit < m_plan.Order.UnitCount(); ++unit) {
        PassGate();
        if (m_stop.load())
            return rsAborted;
        const int first = m_plan.Order.Steps[size_t(m_plan.Order.UnitBegin(unit))].Move;
        m_currentRow.store(rowOf.value(m_plan.Entries[first], -1));
        TUnitOutcome outcome;
        const bool ok = RunChainUnit(list, m_plan, unit, &m_journal, &outcome);
        if (m_stop.load())
            return rsAborted;
        for (int move : outcome.Done)
            CallRowImage(rowOf.value(m_plan.Entries[move], -1), riRenamed);
        if (!ok) {
            CallRowImage(rowOf.value(m_plan.Entries[outcome.Failed], -1), riFailed);
            return rsFailed;
        }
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
