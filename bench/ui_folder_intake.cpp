// A folder of 1,000, 10,000 and 100,000 files (on tmpfs) taken into the main
// window: dropped alone (the intake of a single folder), and chosen in the
// folder tree through its path box, which first asks about unapplied edits
// and the item count and then replaces the list. Both answer the question
// about more than 1000 items.
#include "ui_bench_main.h"

#include "bench_folder.h"
#include "core/model/file_list.h"
#include "ui/mainwindow/frm_main.h"
#include "ui/mainwindow/tree_frame.h"
#include "ui/widgets/button_edit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <memory>

using namespace kvl;

namespace {

struct Window {
    QTemporaryDir home;
    TKvlFileList list;
    std::unique_ptr<TFrmMain> window;
    QTimer answerer;
};

// Closed before the application object goes.
std::unique_ptr<Window> shared;

Window& TheWindow() {
    if (shared)
        return *shared;
    shared = std::make_unique<Window>();
    qputenv("KAVOLIN_HOME", shared->home.path().toLocal8Bit());
    shared->window = std::make_unique<TFrmMain>(shared->list, QStringList{"kavolin"});
    shared->window->AfterCreate();
    shared->window->show();
    // OK to every question.
    shared->answerer.setInterval(1);
    QObject::connect(&shared->answerer, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                box->button(QMessageBox::Ok)->click();
        }
    });
    shared->answerer.start();
    QApplication::processEvents();
    return *shared;
}

const QString& Folder(int n) {
    return test::BenchFolder(n, QStringLiteral("file%1.txt")).Path;
}

void ChooseInTree(TFrmMain& window, const QString& folder) {
    window.TreeFrame()->BedPath()->setText(folder);
    window.TreeFrame()->BedPath()->Button()->click();
}

void BM_DropFolder(benchmark::State& state) {
    Window& w = TheWindow();
    const QString& folder = Folder(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        w.list.Clear();
        state.ResumeTiming();
        w.window->AddFiles(folder);
    }
    if (w.list.Count() != state.range(0))
        state.SkipWithError("the folder was not taken in");
}

void BM_ChooseInTree(benchmark::State& state) {
    Window& w = TheWindow();
    const QString& folder = Folder(int(state.range(0)));
    const QString& small = Folder(10);
    for (auto _ : state) {
        state.PauseTiming();
        ChooseInTree(*w.window, small);
        state.ResumeTiming();
        ChooseInTree(*w.window, folder);
    }
    if (w.list.Count() != state.range(0))
        state.SkipWithError("the folder was not taken in");
}

BENCHMARK(BM_DropFolder)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseInTree)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return kvl::bench::RunWindowBenchmarks(argc, argv, [] { shared.reset(); });
}
