// The replace preview over 1,000, 10,000 and 100,000 lines, each line the
// entry of a real file on tmpfs: a wildcard search, a regular expression with
// numbering, and file variables.
#include "core/model/file_list.h"
#include "core/search/replace_preview.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <unistd.h>

using namespace kvl;

namespace {

// One folder of n empty files "track (i) name.mp3" per size, taken into a
// file list, made once for the whole run.
struct Fixture {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TKvlFileList> list;
};

const Fixture& FixtureOf(int n) {
    static std::map<int, Fixture> fixtures;
    Fixture& f = fixtures[n];
    if (f.dir)
        return f;
    QString base = QDir::tempPath();
    if (QDir(QStringLiteral("/dev/shm")).exists())
        base = QStringLiteral("/dev/shm");
    f.dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/kvl-bench-XXXXXX"));
    QStringList paths;
    for (int i = 0; i < n; ++i) {
        const QString path =
            f.dir->path() + QStringLiteral("/track (%1) name.mp3").arg(i, 6, 10, QLatin1Char('0'));
        ::close(::open(path.toUtf8().constData(), O_CREAT | O_WRONLY, 0644));
        paths << path;
    }
    f.list = std::make_unique<TKvlFileList>();
    f.list->Add(paths.join(u'\n'));
    return f;
}

void RunPreview(benchmark::State& state, const char* search, const char* replacement, bool regExp) {
    const Fixture& f = FixtureOf(int(state.range(0)));
    TReplaceRequest request;
    request.Search = QString::fromUtf8(search);
    request.Replacement = QString::fromUtf8(replacement);
    request.UseRegExp = regExp;
    const QStringList lines = f.list->Lines();
    for (auto _ : state) {
        TReplacePreview preview = MakeReplacePreview(lines, request, *f.list, {});
        if (preview.Items.size() != lines.size())
            state.SkipWithError("not every line changed");
        benchmark::DoNotOptimize(preview);
    }
}

void BM_PreviewWildcard(benchmark::State& state) {
    RunPreview(state, "(*)", "[<1>]", false);
}
void BM_PreviewRegExp(benchmark::State& state) {
    RunPreview(state, "^(.*)$", "<n0001>_$1", true);
}
void BM_PreviewVariables(benchmark::State& state) {
    RunPreview(state, "*", "<file>_<write>", false);
}

BENCHMARK(BM_PreviewWildcard)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewRegExp)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewVariables)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
