// The find/replace dialog over a main window holding 1,000, 10,000 and
// 100,000 files (one folder on tmpfs): the preview of a wildcard replacement
// that changes every line, until its list is painted; and the application of
// every row, as one edit and one push of the text, until the window is
// painted (the undo that restores the text for the next round is not timed).
#include "ui_bench_main.h"

#include "bench_folder.h"

#include "core/model/file_list.h"
#include "core/model/intake.h"
#include "ui/dialogs/frm_replace.h"
#include "ui/dialogs/replace_result_model.h"
#include "ui/mainwindow/frm_main.h"
#include "ui/textarea/kvl_syn_edit.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace kvl;

namespace {

struct Window {
    std::unique_ptr<TKvlFileList> list;
    std::unique_ptr<TFrmMain> window;
    TFrmReplace* dialog = nullptr;
    QString text;
};

// Closed before the application object goes.
std::map<int, Window> windows;

Window& WindowOf(int n) {
    Window& w = windows[n];
    if (w.window)
        return w;
    const QStringList paths =
        kvl::test::BenchFolder(n, QStringLiteral("track (%1) name.mp3")).Files;
    w.list = std::make_unique<TKvlFileList>();
    w.window = std::make_unique<TFrmMain>(*w.list, QStringList{QStringLiteral("kavolin")});
    w.window->AfterCreate();
    w.window->show();
    AddIntakeLines(*w.list, paths, false);
    w.dialog = new TFrmReplace(w.window.get());
    w.dialog->CmbSearch()->setEditText(QStringLiteral("(*)"));
    w.dialog->CmbReplace()->setEditText(QStringLiteral("[<1>]"));
    w.dialog->show();
    QApplication::processEvents();
    w.text = w.window->Editor()->text();
    return w;
}

void Preview(Window& w, benchmark::State& state) {
    w.dialog->BtnSearch()->click();
    w.dialog->repaint();
    if (w.dialog->Results()->Count() != int(state.range(0)))
        state.SkipWithError("not every line listed");
}

void BM_ReplacePreview(benchmark::State& state) {
    Window& w = WindowOf(int(state.range(0)));
    for (auto _ : state)
        Preview(w, state);
}

void BM_ReplaceApplyAll(benchmark::State& state) {
    Window& w = WindowOf(int(state.range(0)));
    TKvlSynEdit* edit = w.window->Editor();
    int pushes = 0;
    const QMetaObject::Connection counter =
        QObject::connect(edit, &TMSynEdit::OnChange, [&pushes] { ++pushes; });
    for (auto _ : state) {
        state.PauseTiming();
        Preview(w, state);
        pushes = 0;
        state.ResumeTiming();
        w.dialog->BtnReplace()->click();
        w.window->repaint();
        state.PauseTiming();
        if (pushes != 1)
            state.SkipWithError("not one push");
        // One undo step brings the whole text back.
        edit->undo();
        if (edit->text() != w.text)
            state.SkipWithError("not one undo step");
        state.ResumeTiming();
    }
    QObject::disconnect(counter);
}

BENCHMARK(BM_ReplacePreview)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceApplyAll)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return kvl::bench::RunWindowBenchmarks(argc, argv, [] { windows.clear(); });
}
