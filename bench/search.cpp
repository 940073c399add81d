// The replace preview over 1,000, 10,000 and 100,000 lines, each line the
// entry of a real file on tmpfs: a wildcard search, a regular expression with
// numbering, and file variables.
#include "core/model/file_list.h"
#include "core/search/replace_preview.h"

#include "bench_folder.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace kvl;

namespace {

// The entries of one folder of n empty files "track (i) name.mp3" per size,
// taken into a file list once for the whole run.
const TKvlFileList& ListOf(int n) {
    static std::map<int, std::unique_ptr<TKvlFileList>> lists;
    auto& list = lists[n];
    if (!list) {
        list = std::make_unique<TKvlFileList>();
        list->Add(
            kvl::test::BenchFolder(n, QStringLiteral("track (%1) name.mp3")).Files.join(u'\n'));
    }
    return *list;
}

void RunPreview(benchmark::State& state, const char* search, const char* replacement, bool regExp) {
    const TKvlFileList& list = ListOf(int(state.range(0)));
    TReplaceRequest request;
    request.Search = QString::fromUtf8(search);
    request.Replacement = QString::fromUtf8(replacement);
    request.UseRegExp = regExp;
    const QStringList lines = list.Lines();
    for (auto _ : state) {
        TReplacePreview preview = MakeReplacePreview(lines, request, list, {});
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
