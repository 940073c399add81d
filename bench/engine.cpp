// The renaming engine at 1,000, 10,000 and 100,000 files in one folder on
// tmpfs: the whole commit (refresh, check, journal, renames, log,
// acceptance, refresh) against the same number of raw renameat2 calls, with
// chains resolved or not, a series shifted by one, and sorting. KVL_BENCH_FOLDER names another
// folder to run in (a real disk).
#include "core/logs/commit_transaction.h"
#include "core/model/file_list.h"
#include "core/model/sorting.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace kvl;

namespace {

QString BaseFolder() {
    if (qEnvironmentVariableIsSet("KVL_BENCH_FOLDER"))
        return qEnvironmentVariable("KVL_BENCH_FOLDER");
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                     : QDir::tempPath();
}

// A fresh folder of n files (file000000.txt ...), with sizes varying.
struct Folder {
    QTemporaryDir dir{BaseFolder() + QStringLiteral("/kvl-engine-XXXXXX")};
    QStringList paths;

    explicit Folder(int n, bool sized = false) {
        paths.reserve(n);
        for (int i = 0; i < n; ++i) {
            QString path =
                dir.path() + QStringLiteral("/file%1.txt").arg(i, 6, 10, QLatin1Char('0'));
            int fd = ::open(path.toUtf8().constData(), O_CREAT | O_WRONLY, 0644);
            if (sized)
                ::ftruncate(fd, (i * 7919) % 100000);
            ::close(fd);
            paths << path;
        }
    }
};

// Logs go to a program folder of their own on the same tmpfs.
void UseOwnProgramFolder() {
    static QTemporaryDir home(BaseFolder() + QStringLiteral("/kvl-home-XXXXXX"));
    qputenv("KAVOLIN_HOME", home.path().toUtf8());
}

// n raw renameat2 calls over a fresh folder: file%06d.txt to renamed%06d.txt.
// Returns the seconds they took, or a negative number when one failed.
double RawRenames(int n) {
    Folder folder(n);
    std::vector<QByteArray> from, to;
    for (int i = 0; i < n; ++i) {
        from.push_back(folder.paths[i].toUtf8());
        to.push_back(
            (folder.dir.path() + QStringLiteral("/renamed%1.txt").arg(i, 6, 10, QLatin1Char('0')))
                .toUtf8());
    }
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < n; ++i) {
        if (renameat2(AT_FDCWD, from[i].constData(), AT_FDCWD, to[i].constData(),
                      RENAME_NOREPLACE) != 0)
            return -1;
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

// The whole commit of n renames. Each iteration also makes the n raw renames
// of the baseline right before, so that the ratio (counter vs_raw) compares
// runs made under the same load of a shared machine. With chains resolved
// and shift set, file i is renamed to the name of file i + 1 (the last to a
// new name): one chain of n moves, made from its free end back.
void CommitBench(benchmark::State& state, bool chains, bool shift) {
    UseOwnProgramFolder();
    const int n = int(state.range(0));
    double commitSeconds = 0;
    double rawSeconds = 0;
    for (auto _ : state) {
        const double raw = RawRenames(n);
        if (raw < 0)
            state.SkipWithError("renameat2 failed");
        rawSeconds += raw;
        Folder folder(n);
        TKvlFileList list;
        list.SetShowExt(true);
        list.SetResolveChains(chains);
        list.Add(folder.paths.join(u'\n'));
        QStringList names;
        for (int i = 0; i < n; ++i)
            names << QStringLiteral("%1%2.txt")
                         .arg(shift ? QStringLiteral("file") : QStringLiteral("renamed"))
                         .arg(shift ? i + 1 : i, 6, 10, QLatin1Char('0'));
        list.SetTextStr(names.join(u'\n'));
        QElapsedTimer timer;
        timer.start();
        TCommitResult r = CommitRenames(list, {});
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        commitSeconds += seconds;
        if (r.Outcome != TCommitOutcome::Done || r.Renamed.size() != n)
            state.SkipWithError("the commit did not complete");
        QFile::remove(r.LogFile);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["raw_ms"] = rawSeconds * 1000 / double(state.iterations());
    state.counters["vs_raw"] = rawSeconds > 0 ? commitSeconds / rawSeconds : 0;
}

void BM_Commit(benchmark::State& state) {
    CommitBench(state, false, false);
}
// The same batch with ResolveChains on: no move waits for another.
void BM_CommitChainsOn(benchmark::State& state) {
    CommitBench(state, true, false);
}
// A numbered series shifted by one.
void BM_CommitShiftByOne(benchmark::State& state) {
    CommitBench(state, true, true);
}

void BM_RawRenameat2(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        const double raw = RawRenames(n);
        if (raw < 0)
            state.SkipWithError("renameat2 failed");
        state.SetIterationTime(raw);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void SortBench(benchmark::State& state, int key, bool natural = false) {
    const int n = int(state.range(0));
    Folder folder(n, true);
    TKvlFileList list;
    list.SetShowExt(true);
    // Shuffled intake, so that the sort has work to do.
    QStringList shuffled = folder.paths;
    for (int i = n - 1; i > 0; --i)
        shuffled.swapItemsAt(i, (i * 2654435761u) % (i + 1));
    list.Add(shuffled.join(u'\n'));
    int direction = sdAscending;
    for (auto _ : state) {
        SortBy(list, key, direction, false, natural);
        direction = direction == sdAscending ? sdDescending : sdAscending;
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_SortByName(benchmark::State& state) {
    SortBench(state, skName);
}
void BM_SortBySize(benchmark::State& state) {
    SortBench(state, skSize);
}
// Digit runs by their value (file000123 has one in every name).
void BM_SortByNameNatural(benchmark::State& state) {
    SortBench(state, skName, true);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}
// The commit sizes, each run often enough for its ratio to settle: the
// shorter the batch, the more one stall of a shared machine weighs in it.
void CommitSizes(benchmark::internal::Benchmark* b, int n, int iterations) {
    b->Arg(n)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(iterations);
}
void Commit1k(benchmark::internal::Benchmark* b) {
    CommitSizes(b, 1000, 30);
}
void Commit10k(benchmark::internal::Benchmark* b) {
    CommitSizes(b, 10000, 5);
}
void Commit100k(benchmark::internal::Benchmark* b) {
    CommitSizes(b, 100000, 3);
}

BENCHMARK(BM_RawRenameat2)->Apply(Commit1k);
BENCHMARK(BM_RawRenameat2)->Apply(Commit10k);
BENCHMARK(BM_RawRenameat2)->Apply(Commit100k);
BENCHMARK(BM_Commit)->Apply(Commit1k);
BENCHMARK(BM_Commit)->Apply(Commit10k);
BENCHMARK(BM_Commit)->Apply(Commit100k);
BENCHMARK(BM_CommitChainsOn)->Apply(Commit1k);
BENCHMARK(BM_CommitChainsOn)->Apply(Commit10k);
BENCHMARK(BM_CommitChainsOn)->Apply(Commit100k);
BENCHMARK(BM_CommitShiftByOne)->Apply(Commit1k);
BENCHMARK(BM_CommitShiftByOne)->Apply(Commit10k);
BENCHMARK(BM_CommitShiftByOne)->Apply(Commit100k);
BENCHMARK(BM_SortByName)->Apply(Sizes);
BENCHMARK(BM_SortBySize)->Apply(Sizes);
BENCHMARK(BM_SortByNameNatural)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
