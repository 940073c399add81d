// A commit through the commit dialog against the engine's own commit without
// confirmation on the same files (1,000, 10,000 and 100,000 files in one
// folder, on tmpfs where there is one; 1,000,000 as well when KVL_BENCH_MILLION is set): the
// time the dialog takes to open, the rename rate of each, how steadily the dialog's rows
// advance, how late the window answers a timer while the worker renames, and how fast a click on
// "中止" posted in the middle of a run brings up its question, and how long its undo takes against
// the renames it undoes.
#include "ui_bench_main.h"

#include "bench_folder.h"

#include "core/logs/commit_transaction.h"
#include "core/model/file_entry.h"
#include "core/model/file_list.h"
#include "core/model/rename_operation.h"
#include "ui/dialogs/frm_commit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <memory>

using namespace kvl;

namespace {

// n files in one folder; paths follows the renames of the commits.
struct Folder {
    QStringList paths;
};

Folder& FolderOf(int n) {
    static std::map<int, Folder> folders;
    Folder& f = folders[n];
    if (f.paths.isEmpty())
        f.paths = kvl::test::BenchFolder(n, QStringLiteral("file%1.txt")).Files;
    return f;
}

// A list of the folder's files, every line edited: "g" put before the name,
// or taken away again.
std::unique_ptr<TKvlFileList> EditedList(const Folder& f) {
    auto list = std::make_unique<TKvlFileList>();
    list->Add(f.paths.join(u'\n'));
    TUpdateScope update(*list);
    for (int i = 0; i < list->Count(); ++i) {
        const QString& line = list->Strings(i);
        list->Put(i, line.startsWith(u'g') ? line.mid(1) : QLatin1Char('g') + line);
    }
    return list;
}

// Where the files are after a commit.
void Follow(Folder& f, const TCommitResult& result, benchmark::State& state) {
    if (result.Outcome != TCommitOutcome::Done || result.Renamed.size() != f.paths.size()) {
        state.SkipWithError("the commit did not complete");
        return;
    }
    for (qsizetype i = 0; i < f.paths.size(); ++i)
        f.paths[i] = result.Renamed[i].second;
}

void RunLoopUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start();
    loop.exec();
}

// The rows a run has marked renamed so far (it marks them in row order).
int RenamedRows(const TFrmRename& d) {
    int lo = 0, hi = d.LsvRename()->topLevelItemCount();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (d.RowImage(mid) == riRenamed)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The whole commit without confirmation: check, rename, log, accept.
void BM_EngineCommit(benchmark::State& state) {
    Folder& f = FolderOf(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto list = EditedList(f);
        state.ResumeTiming();
        const TCommitResult result = CommitRenames(*list, TCommitSettings{});
        state.PauseTiming();
        Follow(f, result, state);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same commit through the commit dialog: from the dialog's OK to the
// end of the commit. The dialog's opening (from the commit's start to the
// first pass of the event loop with the dialog shown, its rows filled) is
// not timed but counted (open_ms, the longest).
void BM_DialogCommit(benchmark::State& state) {
    Folder& f = FolderOf(int(state.range(0)));
    double maxStall = 0, maxLate = 0, maxOpen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = EditedList(f);
        QElapsedTimer opening;
        opening.start();
        QElapsedTimer clock;
        qint64 lastMove = 0, lastTick = 0;
        int lastCount = 0;
        QTimer progress, ticker;
        TCommitDialogStep step(nullptr, [&](bool open) {
            if (open)
                return;
            progress.stop();
            ticker.stop();
        });
        // Progress: the longest time the count of renamed rows stood still.
        // Responsiveness: how late a 10 ms timer fires while the worker runs.
        QTimer::singleShot(0, [&] {
            maxOpen = std::max(maxOpen, double(opening.nsecsElapsed()) / 1e6);
            TFrmCommit* dialog = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<TFrmCommit*>(w); d && d->isVisible())
                    dialog = d;
            }
            progress.setInterval(1);
            QObject::connect(&progress, &QTimer::timeout, [&, dialog] {
                const int count = RenamedRows(*dialog);
                const qint64 now = clock.elapsed();
                if (count != lastCount) {
                    if (lastCount > 0)
                        maxStall = std::max(maxStall, double(now - lastMove));
                    lastCount = count;
                    lastMove = now;
                }
            });
            ticker.setInterval(10);
            QObject::connect(&ticker, &QTimer::timeout, [&] {
                const qint64 now = clock.elapsed();
                maxLate = std::max(maxLate, double(now - lastTick - 10));
                lastTick = now;
            });
            state.ResumeTiming();
            clock.start();
            progress.start();
            ticker.start();
            dialog->BtnOk()->click();
        });
        const TCommitResult result = CommitRenames(*list, TCommitSettings{}, &step);
        state.PauseTiming();
        Follow(f, result, state);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["max_row_stall_ms"] = maxStall;
    state.counters["max_timer_late_ms"] = maxLate;
    state.counters["open_ms"] = maxOpen;
}

// A click on "中止" posted as a mouse event half way through a run, then the
// question answered with OK: the time until the question shows, the time the
// stop and the undo take after the answer, and that time against the time
// the forward renames took before the stop (from the first row to the click).
void BM_DialogStop(benchmark::State& state) {
    Folder& f = FolderOf(int(state.range(0)));
    double askMs = 0, undoMs = 0, ratio = 0;
    for (auto _ : state) {
        auto list = EditedList(f);
        TRenameJournal journal;
        TFrmCommit dialog(*list, journal);
        dialog.show();
        QApplication::processEvents();
        dialog.BtnOk()->click();
        // The worker readies the run first; the renames start with row 0.
        while (dialog.GetWorker()->CurrentRow() < 0)
            QCoreApplication::processEvents();
        QElapsedTimer forward;
        forward.start();
        // Between two passes of the event loop the worker gets at most
        // kMaxLag rows ahead of the window, so the click lands mid-run.
        while (dialog.GetWorker()->CurrentRow() < int(state.range(0)) / 2)
            QCoreApplication::processEvents();
        const double forwardMs = double(forward.nsecsElapsed()) / 1e6;
        QElapsedTimer clock;
        clock.start();
        QPushButton* stop = dialog.BtnCancel();
        const QPointF at = stop->rect().center();
        QApplication::postEvent(stop,
                                new QMouseEvent(QEvent::MouseButtonPress, at, stop->mapToGlobal(at),
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QApplication::postEvent(stop, new QMouseEvent(QEvent::MouseButtonRelease, at,
                                                      stop->mapToGlobal(at), Qt::LeftButton,
                                                      Qt::NoButton, Qt::NoModifier));
        qint64 answered = 0;
        QTimer answer;
        answer.setInterval(1);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (box && box->isVisible() && !answered) {
                    askMs = std::max(askMs, double(clock.elapsed()));
                    answered = clock.elapsed();
                    box->button(QMessageBox::Ok)->click();
                }
            }
        });
        answer.start();
        RunLoopUntil([&] { return answered && dialog.RunState() == rsIdle; });
        const double stopAndUndo = double(clock.elapsed() - answered);
        undoMs = std::max(undoMs, stopAndUndo);
        ratio = std::max(ratio, stopAndUndo / forwardMs);
    }
    state.counters["ask_ms"] = askMs;
    state.counters["stop_and_undo_ms"] = undoMs;
    state.counters["undo_per_forward"] = ratio;
}

// The sizes: a million only on demand, as each commit of them takes
// seconds and the files minutes to make.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000);
    if (qEnvironmentVariableIsSet("KVL_BENCH_MILLION"))
        b->Arg(1000000);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_EngineCommit)->Apply(Sizes);
BENCHMARK(BM_DialogCommit)->Apply(Sizes);
BENCHMARK(BM_DialogStop)->Apply(Sizes)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return kvl::bench::RunWindowBenchmarks(argc, argv);
}
