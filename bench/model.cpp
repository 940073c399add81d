// The file list at 1,000, 10,000 and 100,000 files in one folder on tmpfs:
// taking paths in, pushing an edited text, and re-reading every entry.
#include "core/model/file_list.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <unistd.h>

using namespace kvl;

namespace {

// One folder of n empty files per size, made once for the whole run.
struct Folder {
    std::unique_ptr<QTemporaryDir> dir;
    QString paths; // one full path per line
    QString names; // the unedited lines
};

const Folder& FolderOf(int n) {
    static std::map<int, Folder> folders;
    Folder& f = folders[n];
    if (f.dir)
        return f;
    QString base = QDir::tempPath();
    if (QDir(QStringLiteral("/dev/shm")).exists())
        base = QStringLiteral("/dev/shm");
    f.dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/kvl-bench-XXXXXX"));
    QStringList paths, names;
    for (int i = 0; i < n; ++i) {
        QString name = QStringLiteral("file%1").arg(i, 6, 10, QLatin1Char('0'));
        QString path = f.dir->path() + u'/' + name + QStringLiteral(".txt");
        int fd = ::open(path.toUtf8().constData(), O_CREAT | O_WRONLY, 0644);
        ::close(fd);
        paths << path;
        names << name;
    }
    f.paths = paths.join(u'\n');
    f.names = names.join(u'\n');
    return f;
}

void BM_Insert(benchmark::State& state) {
    const Folder& f = FolderOf(int(state.range(0)));
    for (auto _ : state) {
        TKvlFileList list;
        list.Add(f.paths);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PushAllEdited(benchmark::State& state) {
    const Folder& f = FolderOf(int(state.range(0)));
    TKvlFileList list;
    list.Add(f.paths);
    QString edited = QString(f.names).replace(QStringLiteral("file"), QStringLiteral("item"));
    for (auto _ : state) {
        list.SetTextStr(edited);
        state.PauseTiming();
        list.SetTextStr(f.names);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PushOneEdited(benchmark::State& state) {
    const Folder& f = FolderOf(int(state.range(0)));
    TKvlFileList list;
    list.Add(f.paths);
    QString one = f.names;
    one.insert(one.indexOf(u'\n', one.size() / 2), u'x');
    bool edited = false;
    for (auto _ : state) {
        // Alternate so that every push changes exactly one line.
        list.SetTextStr(edited ? f.names : one);
        edited = !edited;
    }
}

void BM_RefreshAll(benchmark::State& state) {
    const Folder& f = FolderOf(int(state.range(0)));
    TKvlFileList list;
    list.Add(f.paths);
    for (auto _ : state)
        list.RefreshAll();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_Insert)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushAllEdited)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushOneEdited)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshAll)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
