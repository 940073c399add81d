// The file list at 1,000, 10,000 and 100,000 files in one folder on tmpfs:
// taking paths in, pushing an edited text, and re-reading every entry.
#include "core/model/file_list.h"

#include "bench_folder.h"

#include <benchmark/benchmark.h>
#include <map>

using namespace kvl;

namespace {

// One folder of n empty files per size: their paths and their unedited lines.
struct Folder {
    // Full paths, one per line, the form in which the benchmarks hand them to Add.
    QString paths;
    QString names;
};

// Names within ASCII, or Japanese names (beyond ASCII) when japanese.
const Folder& FolderOf(int n, bool japanese = false) {
    static std::map<std::pair<int, bool>, Folder> folders;
    Folder& f = folders[{n, japanese}];
    if (!f.paths.isEmpty())
        return f;
    const kvl::test::TBenchFolder& files = kvl::test::BenchFolder(
        n, japanese ? QStringLiteral("写真%1.txt") : QStringLiteral("file%1.txt"));
    f.paths = files.Files.join(u'\n');
    QStringList names;
    for (const QString& p : files.Files)
        names << NamePart(RemoveExtension(p, PathStyle::Posix), PathStyle::Posix);
    f.names = names.join(u'\n');
    return f;
}

void BM_Insert(benchmark::State& state) {
    // Fetched before the loop, so creating the files is not timed.
    const Folder& f = FolderOf(int(state.range(0)));
    for (auto _ : state) {
        // A new list each time, so Add starts from empty; its construction and destruction count
        // in the time.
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
    // Works on a copy, because f.names is the cached text that the other benchmarks share.
    QString edited = QString(f.names).replace(QStringLiteral("file"), QStringLiteral("item"));
    for (auto _ : state) {
        list.SetTextStr(edited);
        state.PauseTiming();
        // Puts the old names back untimed; otherwise the next push would find its text already in
        // place.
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
    // Adds x to the end of the line around the middle, keeping the line count: in
    // "file1\nfile2\nfile3" (17 characters) the search from 8 finds the break at 11, giving
    // "file2x".
    one.insert(one.indexOf(u'\n', one.size() / 2), u'x');
    bool edited = false;
    for (auto _ : state) {
        // Alternate so that every push changes exactly one line.
        list.SetTextStr(edited ? f.names : one);
        // Starts false because Add leaves the unedited names, so the first push must be the
        // changed text.
        edited = !edited;
    }
}

// Every line edited, with look-alike names compared (second argument 1) or
// not (0), over ASCII names (third argument 0) or Japanese ones (1).
void BM_PushAllEditedLookAlike(benchmark::State& state) {
    const bool japanese = state.range(2) != 0;
    const Folder& f = FolderOf(int(state.range(0)), japanese);
    TKvlFileList list;
    list.SetNormalizedDuplicates(state.range(1) != 0);
    list.Add(f.paths);
    const QString edited =
        QString(f.names).replace(japanese ? QStringLiteral("写真") : QStringLiteral("file"),
                                 japanese ? QStringLiteral("画像") : QStringLiteral("item"));
    for (auto _ : state) {
        list.SetTextStr(edited);
        state.PauseTiming();
        list.SetTextStr(f.names);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RefreshAll(benchmark::State& state) {
    const Folder& f = FolderOf(int(state.range(0)));
    TKvlFileList list;
    // Filled once, so the loop re-reads the same entries.
    list.Add(f.paths);
    for (auto _ : state)
        list.RefreshAll();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_Insert)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushAllEdited)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushOneEdited)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushAllEditedLookAlike)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshAll)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
