/*
 * Runs one batch of renames on a worker thread and hands the row results to the context object's
 * thread through a bounded queue. run() lets the prepare call ready the rows; Execute then makes
 * the moves together, one by one or in the order of a chained plan, and WaitRowsShown holds the
 * thread until the queue has been taken. The queue, the gate and the detached flag share one mutex
 * and one condition variable. The stop flag is a separate atomic that wakes nobody: a worker held
 * at the gate sees it only after Resume or Detach.
 */
#include "ui/dialogs/rename_thread.h"

#include "core/model/file_entry.h"
#include "core/model/file_list.h"
#include "core/model/moves_together.h"

#include <QHash>

namespace kvl {

TRenameThread::TRenameThread(std::vector<TRenameRow> rows, QObject* context, TRowImageCall rowImage,
                             TBatchRecord* batch, TPrepare prepare, bool justRefreshed)
    : m_rows(std::move(rows)), m_prepare(std::move(prepare)), m_justRefreshed(justRefreshed),
      m_context(context), m_rowImage(std::move(rowImage)) {
    m_journal.Batch = batch;
}

TRenameThread::~TRenameThread() {
    // Must come before wait(): the worker may be held at the gate or by a full queue, and this
    // thread, blocked in wait(), could neither open the gate nor take rows.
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
    // Set before the gate opens, so that a worker released from PassGate finds the stop and starts
    // no further move.
    m_stop.store(true);
    {
        std::lock_guard lock(m_channel->Mutex);
        m_channel->Detached = true;
        m_channel->Paused = false;
    }
    m_channel->Cond.notify_all();
}

void TRenameThread::run() {
    if (m_prepare && !m_prepare(m_rows, m_plan))
        return;
    m_result.store(rsRunning);
    // The final code is stored while rows may still be queued, so Result() can read rsDone before
    // the last rows are taken.
    m_result.store(Execute());
    WaitRowsShown();
}

int TRenameThread::Execute() {
    if (m_plan.Chained())
        return ExecuteChained();
    TStandingForward mover(&m_journal);
    if (!m_justRefreshed)
        mover.Invalidate();
    const int count = int(m_rows.size());
    // The rows whose moves were made together, and the row the loop goes on
    // from.
    std::vector<char> together;
    int from = 0;
    if (m_justRefreshed && !ExecuteTogether(together, from)) {
        mover.Invalidate();
        if (m_journal.Failed())
            return rsFailed;
    }
    // Rows before from were reported by ExecuteTogether. Renamed rows after its last move are left
    // to this loop: if it moved rows 1 and 2 and row 3 was renamed earlier, from is 3 and row 3 is
    // reported as passed over here.
    for (int i = from; i < count; ++i) {
        // While the gate was closed anything may have changed on the disk.
        if (PassGate())
            mover.Invalidate();
        if (m_stop.load())
            return mover.Finish() ? rsAborted : rsFailed;
        m_currentRow.store(i);
        const TRenameRow& row = m_rows[size_t(i)];
        if (!row.Checked || (!together.empty() && together[size_t(i)]))
            continue;
        int image = riSkipped;
        if (row.Entry->Status != stRenamed) {
            const TKvlFile* next = i + 1 < count ? m_rows[size_t(i) + 1].Entry : nullptr;
            image = mover.Move(row.Entry, row.Entry->GetNewFullPath(), next) ? riRenamed : riFailed;
        }
        // The log lists the moves of every run in the order made, a chained
        // run's and a retry's alike.
        if (image == riRenamed)
            row.Entry->MoveOrder = row.Entry->Owner->NextMoveOrder();
        // A stop that came during the move ends the run before the row call, but a move that was
        // made has its MoveOrder already.
        if (m_stop.load())
            return mover.Finish() ? rsAborted : rsFailed;
        CallRowImage(i, image);
        if (image == riFailed)
            return rsFailed;
    }
    return mover.Finish() ? rsDone : rsFailed;
}

bool TRenameThread::ExecuteTogether(std::vector<char>& together, int& from) {
    // Parallel lists: rowOf[k] is the row of entries[k] and targets[k]. With rows 0, 2 and 3
    // checked and row 2 renamed already, rowOf is {0, 3}.
    std::vector<int> rowOf;
    std::vector<TKvlFile*> entries;
    QStringList targets;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const TRenameRow& row = m_rows[size_t(i)];
        if (row.Checked && row.Entry->Status != stRenamed) {
            rowOf.push_back(i);
            entries.push_back(row.Entry);
            targets.append(row.Entry->GetNewFullPath());
        }
    }
    // Here from is still 0 and together is empty, so the caller's loop handles every row itself.
    if (!MovesGoTogether(entries, targets))
        return true;
    // A closed gate ends the moves together as a stop does: while it was
    // closed anything may have changed on the disk, and the moves after it
    // are made one by one, each entry read again first.
    std::atomic<bool> gateClosed{false};
    auto mayStart = [this, &gateClosed] {
        if (PassGate())
            gateClosed.store(true);
        return !m_stop.load() && !gateClosed.load();
    };
    // The rows up to the leading run of moves made are reported in row
    // order as it grows, the rows renamed before this run as passed over.
    int reported = 0;
    // Relies on being called with rising rows. With rowOf {0, 3}, the call for row 3 first reports
    // row 2 as passed over and says nothing of unchecked row 1. A checked row in such a gap can
    // only be one renamed before, as the others are in rowOf.
    auto report = [this, &reported](int row) {
        for (; reported < row; ++reported) {
            if (m_rows[size_t(reported)].Checked)
                CallRowImage(reported, riSkipped);
        }
        m_currentRow.store(row);
        TKvlFile* entry = m_rows[size_t(row)].Entry;
        entry->MoveOrder = entry->Owner->NextMoveOrder();
        CallRowImage(row, riRenamed);
        reported = row + 1;
    };
    int lead = 0;
    const bool kept = MoveTogether(
        entries, targets, &m_journal, mayStart, [&](int k) { report(rowOf[size_t(k)]); }, &lead);
    from = reported;
    // Even with every entry moved, false makes the caller drop the mover's reliance on the earlier
    // reading and look for a failure in the journal.
    if (lead == int(entries.size()))
        return kept;
    // Moves made after the first not made: their rows are reported now, and
    // the loop that goes on passes them by.
    together.assign(m_rows.size(), 0);
    for (size_t k = size_t(lead); k < entries.size(); ++k) {
        // The entries were picked because they were not renamed, so this status now proves a move
        // made in this run.
        if (entries[k]->Status != stRenamed)
            continue;
        const int row = rowOf[k];
        together[size_t(row)] = 1;
        entries[k]->MoveOrder = entries[k]->Owner->NextMoveOrder();
        CallRowImage(row, riRenamed);
    }
    return false;
}

// Reports the rows renamed earlier first, then each unit's rows in the order of its moves, which
// need not be row order.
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
        // The moves made before a failure are reported first, so their rows show as renamed
        // although the unit failed.
        for (int move : outcome.Done)
            CallRowImage(rowOf.value(m_plan.Entries[move], -1), riRenamed);
        if (!ok) {
            CallRowImage(rowOf.value(m_plan.Entries[outcome.Failed], -1), riFailed);
            return rsFailed;
        }
    }
    return rsDone;
}

// Blocks the worker while 128 rows wait. From the 64th waiting row a take is queued, so the other
// thread can start emptying the queue while there is still room for 64 more.
void TRenameThread::CallRowImage(int row, int image) {
    std::unique_lock lock(m_channel->Mutex);
    m_channel->Cond.wait(
        lock, [this] { return m_channel->Pending.size() < kMaxLag || m_channel->Detached; });
    if (m_channel->Detached)
        return;
    m_channel->Pending.emplace_back(row, image);
    if (m_channel->Pending.size() >= kCallFrom)
        PostTake();
}

void TRenameThread::PostTake() {
    if (m_channel->CallQueued)
        return;
    m_channel->CallQueued = true;
    // The call captures the channel and the row function, not this, so it can run after the thread
    // object is gone; the destructor has set Detached by then and Take returns at once.
    QMetaObject::invokeMethod(
        m_context,
        [channel = m_channel, call = m_rowImage] {
            {
                std::lock_guard lock(channel->Mutex);
                // Cleared before the rows are taken: a row added after the swap in Take can then
                // queue a new call instead of counting on this one.
                channel->CallQueued = false;
            }
            Take(*channel, call);
        },
        Qt::QueuedConnection);
}

void TRenameThread::TakeRows() {
    Take(*m_channel, m_rowImage);
}

void TRenameThread::Take(TChannel& channel, const TRowImageCall& call) {
    std::vector<std::pair<int, int>> rows;
    {
        std::lock_guard lock(channel.Mutex);
        if (channel.Detached)
            return;
        rows.swap(channel.Pending);
    }
    // The row calls are made without the lock, as they may come back into methods that take it.
    // The worker is woken first and runs on while they are made.
    channel.Cond.notify_all();
    for (const auto& [r, i] : rows)
        call(r, i);
}

void TRenameThread::WaitRowsShown() {
    std::unique_lock lock(m_channel->Mutex);
    // Fewer than 64 rows may be waiting with no call queued, and without this one the wait below
    // could last until the window next takes rows.
    if (!m_channel->Pending.empty())
        PostTake();
    m_channel->Cond.wait(lock, [this] {
        return (m_channel->Pending.empty() && !m_channel->CallQueued) || m_channel->Detached;
    });
}

bool TRenameThread::PassGate() {
    std::unique_lock lock(m_channel->Mutex);
    // Read before the wait, since afterwards the gate is open and its earlier state is lost.
    const bool closed = m_channel->Paused && !m_channel->Detached;
    m_channel->Cond.wait(lock, [this] { return !m_channel->Paused || m_channel->Detached; });
    return closed;
}

} // namespace kvl
