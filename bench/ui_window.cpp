// The main window holding 1,000, 10,000 and 100,000 files (one folder on
// tmpfs; 1,000,000 as well when KVL_BENCH_MILLION is set): one keystroke typed into a line, with
// the push of the text into the file list that it causes; the same keystroke followed by the paint
// of the text area, its gutter and the detail areas; a burst of 20 keys and the one paint that
// follows them; and the whole program started on the folder as a child process, offscreen, until it
// has drawn the list, with its peak resident size (wait4). The program run is the benchmark build
// of the window (kvl_window_shown) unless the environment variable KVL_WINDOW names another (an
// older build, to compare).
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
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace kvl;

namespace {

// A shown main window over a folder of n empty files, made once per size.
struct Window {
    std::unique_ptr<TKvlFileList> list;
    std::unique_ptr<TFrmMain> window;
};

// Closed before the application object goes.
std::map<int, Window> windows;

// A folder on tmpfs (where there is one) of n empty files, made once per
// size; the paths of its files.
struct Folder {
    std::unique_ptr<QTemporaryDir> dir;
    QStringList paths;
};

std::map<int, Folder> folders;

const Folder& FolderOf(int n) {
    Folder& f = folders[n];
    if (f.dir)
        return f;
    QString base = QDir::tempPath();
    if (QDir(QStringLiteral("/dev/shm")).exists())
        base = QStringLiteral("/dev/shm");
    f.dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/kvl-bench-XXXXXX"));
    for (int i = 0; i < n; ++i) {
        const QString path =
            f.dir->path() + QStringLiteral("/file%1.txt").arg(i, 6, 10, QLatin1Char('0'));
        ::close(::open(path.toUtf8().constData(), O_CREAT | O_WRONLY, 0644));
        f.paths << path;
    }
    return f;
}

TFrmMain& WindowOf(int n) {
    Window& w = windows[n];
    if (w.window)
        return *w.window;
    const QStringList& paths = FolderOf(n).paths;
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

// Twenty keys typed as fast as a held key repeats (ten characters and ten
// backspaces), then the one paint of the window that follows them.
void BM_KeyBurstAndPaint(benchmark::State& state) {
    TFrmMain& window = WindowOf(int(state.range(0)));
    TKvlSynEdit* edit = window.Editor();
    for (auto _ : state) {
        for (int k = 0; k < 10; ++k)
            Key(edit, Qt::Key_X, QStringLiteral("x"));
        for (int k = 0; k < 10; ++k)
            Key(edit, Qt::Key_Backspace, QString());
        window.repaint();
    }
    state.SetItemsProcessed(state.iterations() * 20);
}

// The program started on the folder until it has drawn the list; the peak
// resident size of the child, in megabytes of 2^20 bytes.
void BM_WindowProcess(benchmark::State& state) {
    const Folder& folder = FolderOf(int(state.range(0)));
    QTemporaryDir home;
    std::vector<std::string> environment = {"KAVOLIN_HOME=" + home.path().toStdString(),
                                            "QT_QPA_PLATFORM=offscreen"};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("KAVOLIN_HOME=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0)
            environment.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const char* other = std::getenv("KVL_WINDOW");
    std::string program = other && *other ? other : KVL_WINDOW_SHOWN_PATH;
    std::string path = folder.dir->path().toStdString();
    char* argv[] = {program.data(), path.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    long peakKb = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) {
            state.SkipWithError("the window program does not start");
            break;
        }
        int status = 0;
        rusage usage{};
        if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("the window program failed");
            break;
        }
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    posix_spawn_file_actions_destroy(&actions);
    rusage self{};
    ::getrusage(RUSAGE_SELF, &self);
    state.counters["rss_mb"] = double(peakKb) / 1024.0;
    state.counters["parent_mb"] = double(self.ru_maxrss) / 1024.0;
}

// The sizes: a million only on demand, as making the files and the window
// takes minutes.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000);
    if (qEnvironmentVariableIsSet("KVL_BENCH_MILLION"))
        b->Arg(1000000);
    b->Unit(benchmark::kMillisecond);
}

// First, while this process is small: a child started from it counts this
// process's peak resident size as its own until it exceeds it (the kernel
// carries it over the exec), so that parent_mb must stay below rss_mb.
BENCHMARK(BM_WindowProcess)->Apply(Sizes)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Keystroke)->Apply(Sizes);
BENCHMARK(BM_KeystrokeAndPaint)->Apply(Sizes);
BENCHMARK(BM_ScrollPage)->Apply(Sizes);
BENCHMARK(BM_KeyBurstAndPaint)->Apply(Sizes);

} // namespace

int main(int argc, char** argv) {
    return kvl::bench::RunWindowBenchmarks(argc, argv, [] {
        windows.clear();
        folders.clear();
    });
}
