#pragma once

#include "core/model/chain_moves.h"
#include "core/model/rename_operation.h"

#include <QThread>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace kvl {

class TKvlFile;

// The state of a rename dialog, which is also the result code of its worker.
enum TRunState {
    rsIdle = 0,
    rsRunning = 100,
    rsDone = 200,
    rsFailed = 400,
    rsAborted = 401,
};

// The images of a row's result: passed over because renamed already, renamed,
// failed. (Image 1, the green arrow, stands for no result.)
enum TRowImage { riSkipped = 0, riArrow = 1, riRenamed = 2, riFailed = 3 };

// One row of a run: its entry and whether the row was checked when the run
// started. The worker reads nothing else of the dialog.
struct TRenameRow {
    TKvlFile* Entry = nullptr;
    bool Checked = false;
};

// The worker of one run of a rename dialog. It renames the checked rows'
// entries in row order and reports each row's result by a call onto the
// thread of the context object (the dialog); it never touches a widget
// itself. The results wait in a queue until that thread takes them: the
// window takes them when it repaints its rows (TakeRows), and the worker
// queues a call that takes them once kCallFrom rows are waiting; it stops to
// wait while kMaxLag rows are, and before it ends it waits until every row
// has been taken. So the renames do not wait for a thread switch per row, and
// the rows still show each result in order. Between rows it passes a gate
// that the dialog can close while it asks whether to stop; a stop request is
// read after each row (a rename under way completes). Where the moves may be
// in flight together (MovesGoTogether: folders reached over a network) they
// are, folder beside folder; the gate and the stop request are then passed
// before each move starts, the moves in flight complete, and the rows are
// reported in row order up to the first move not made.
//
// While it runs, the entries and their file list belong to it alone.
class TRenameThread : public QThread {
    Q_OBJECT

public:
    using TRowImageCall = std::function<void(int row, int image)>;
    static constexpr size_t kMaxLag = 128;
    static constexpr size_t kCallFrom = kMaxLag / 2;

    // Readies the run on the worker before the first row: refreshes the
    // entries, checks them and plans their moves into plan (the checked
    // rows' moves when they wait for one another; the run then makes them in
    // its order, a cycle as one step between the gates, and reports each row
    // as its move is made). False when the run may not start; the run then
    // ends at once with the result rsIdle.
    using TPrepare = std::function<bool(const std::vector<TRenameRow>& rows, TChainPlan& plan)>;

    // batch: the write-ahead record the run's created folders go to (none
    // when null). justRefreshed: prepare leaves the entries refreshed and
    // checked, their planned items taken from that reading, so the moves may
    // rely on it (TStandingForward) until the gate has been closed once.
    TRenameThread(std::vector<TRenameRow> rows, QObject* context, TRowImageCall rowImage,
                  TBatchRecord* batch = nullptr, TPrepare prepare = {}, bool justRefreshed = false);
    // Detaches and waits for the end.
    ~TRenameThread() override;

    // rsRunning while it renames, then rsDone, rsFailed or rsAborted; rsIdle
    // when prepare refused the run.
    int Result() const { return m_result.load(); }
    int CurrentRow() const { return m_currentRow.load(); }
    // Where the run failed and the folders it changed; read it after the end.
    const TRenameJournal& Journal() const { return m_journal; }

    // Makes the row calls for the results waiting; on the context's thread.
    void TakeRows();
    void RequestStop() { m_stop.store(true); }
    // Closes and opens the gate between rows.
    void Pause();
    void Resume();
    // Ends every wait for the dialog: no further row calls, the gate open, a
    // stop requested. For a dialog that goes away during a run.
    void Detach();

protected:
    void run() override;

private:
    // The loop over the rows; returns the result code.
    int Execute();
    // The same in the order of a chained plan.
    int ExecuteChained();
    // The moves of the checked rows together, where they may go so
    // (MovesGoTogether), up to a stop, a closed gate or a failure; from is
    // the first row not reported. True when the loop may go on as before,
    // all moved or none tried; false when it goes on with each entry read
    // again before its move (together then marks the rows moved together
    // after the first not moved) or, with the failure in the journal,
    // ends.
    bool ExecuteTogether(std::vector<char>& together, int& from);

    // What the worker and the row calls it posts share; a posted call may
    // outlive the thread object.
    struct TChannel {
        std::mutex Mutex;
        std::condition_variable Cond;
        bool Paused = false;
        bool Detached = false;
        // Rows reported and not yet taken by a call; whether a call is queued.
        std::vector<std::pair<int, int>> Pending;
        bool CallQueued = false;
    };

    void CallRowImage(int row, int image);
    // Queues a call that takes the waiting rows, unless one is queued; with
    // the channel locked.
    void PostTake();
    static void Take(TChannel& channel, const TRowImageCall& call);
    // Waits until the window has shown every row reported.
    void WaitRowsShown();
    // Waits while the gate is closed; true when it was.
    bool PassGate();

    const std::vector<TRenameRow> m_rows;
    const TPrepare m_prepare;
    TChainPlan m_plan;
    const bool m_justRefreshed;
    QObject* m_context;
    TRowImageCall m_rowImage;
    std::shared_ptr<TChannel> m_channel = std::make_shared<TChannel>();
    std::atomic<int> m_result{rsIdle};
    std::atomic<int> m_currentRow{-1};
    std::atomic<bool> m_stop{false};
    TRenameJournal m_journal;
};

} // namespace kvl
