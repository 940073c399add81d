// The main window holding 1,000, 10,000 and 100,000 files (one folder on
// tmpfs): one keystroke typed into a line, with the push of the text into the
// file list that it causes; and the same keystroke followed by the paint of
// the text area, its gutter and the detail areas.
#include "ui_bench_main.h"

#include "core/model/file_list.h"
#include "core/model/intake.h"
#include "ui/mainwindow/frm_main.h"
#include "ui/textarea/kvl_syn_edit.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <unistd.h>

using namespace kvl;

namespace {

// A shown main window over a folder of n empty files, made once per size.
struct Window {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TKvlFileList> list;
    std::unique_ptr<TFrmMain> window;
};

// Closed before the application object goes.
std::map<int, Window> windows;

TFrmMain& WindowOf(int n) {
    Window& w = windows[n];
    if (w.window)
        return *w.window;
    QString base = QDir::tempPath();
    if (QDir(QStringLiteral("/dev/shm")).exists())
        base = QStringLiteral("/dev/shm");
    w.dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/kvl-bench-XXXXXX"));
    qputenv("KAVOLIN_HOME", w.dir->path().toLocal8Bit());
    QStringList paths;
    for (int i = 0; i < n; ++i) {
        const QString path =
            w.dir->path() + QStringLiteral("/file%1.txt").arg(i, 6, 10, QLatin1Char('0'));
        ::close(::open(path.toUtf8().constData(), O_CREAT | O_WRONLY, 0644));
        paths << path;
    }
    w.list = std::make_unique<TKvlFileList>();
    w.window = std::make_unique<TFrmMain>(*w.list, QStringList{QStringLiteral("kavolin")});
    w.window->AfterCreate();
    w.window->show();
    QApplication::processEvents();
    AddIntakeLines(*w.list, paths, false);
    // The caret in the middle of the list, on screen.
    TKvlSynEdit* edit = w.window->Editor();
    edit->setCursorPosition(n / 2, 4);
    edit->setFocus();
    QApplication::processEvents();
    return *w.window;
}

void Key(TKvlSynEdit* edit, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &press);
}

// Types a character and takes it back: two keystrokes, two pushes.
void TypeAndErase(TKvlSynEdit* edit) {
    Key(edit, Qt::Key_X, QStringLiteral("x"));
    Key(edit, Qt::Key_Backspace, QString());
}

void BM_Keystroke(benchmark::State& state) {
    TFrmMain& window = WindowOf(int(state.range(0)));
    TKvlSynEdit* edit = window.Editor();
    for (auto _ : state)
        TypeAndErase(edit);
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["per_key_ms"] = benchmark::Counter(
        double(state.iterations() * 2), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
}

void BM_KeystrokeAndPaint(benchmark::State& state) {
    TFrmMain& window = WindowOf(int(state.range(0)));
    TKvlSynEdit* edit = window.Editor();
    for (auto _ : state) {
        Key(edit, Qt::Key_X, QStringLiteral("x"));
        window.repaint();
        Key(edit, Qt::Key_Backspace, QString());
        window.repaint();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

void BM_ScrollPage(benchmark::State& state) {
    TFrmMain& window = WindowOf(int(state.range(0)));
    TKvlSynEdit* edit = window.Editor();
    const int n = int(state.range(0));
    int top = 0;
    for (auto _ : state) {
        top = (top + edit->LinesInWindow()) % std::max(1, n - edit->LinesInWindow());
        edit->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, top);
        window.repaint();
        QApplication::processEvents();
    }
}

BENCHMARK(BM_Keystroke)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeAndPaint)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return kvl::bench::RunWindowBenchmarks(argc, argv, [] { windows.clear(); });
}
