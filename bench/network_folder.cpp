// kavolin-cli on a folder reached over a network, as the delaying FUSE
// passthrough (tests/support/delay_fs.c) stands for one: every operation
// waits KVL_BENCH_LATENCY_US microseconds (2000 unless given), nothing is
// cached by the kernel, and renames without replacing fall back to a link and
// an unlink. BM_NetworkFolder takes files in one folder (200, 1,000 and
// 10,000), BM_NetworkFolders files spread over folders (20 folders of 20,
// 100 folders of 100); each run times
//   list    `kavolin-cli list` of the files (the intake alone);
//   kvl     `kavolin-cli rename` of every file (intake, check, journal,
//           moves, log, acceptance);
//   old     the same with the kavolin-cli KVL_CLI_OLD names, when given (an
//           older build, to compare in the same run);
//   mmv     `mmv` of the files, in their folder or folders;
//   perl    perl rename (`rename 's/file/renamed/'` with every file given);
// each renaming file%06d.txt to renamed%06d.txt, within its folder, the names
// put back in the backing folder (without delay) after each. Over several
// folders the files are given on standard input. The operations the passthrough served are counted
// per file for each program. The programs' own journal and logs are kept on the local disk. KVL_CLI
// names another kavolin-cli to measure instead of this build's.
#include "bench_child.h"
#include "delay_mount.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using kvl::test::DelayMount;
using kvl::test::RunChild;
using kvl::test::TChild;

namespace {

std::string Name(const char* stem, int i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%06d.txt", stem, i);
    return name;
}

int LatencyUs() {
    const char* given = std::getenv("KVL_BENCH_LATENCY_US");
    return given && *given ? std::atoi(given) : 2000;
}

// The folder of the k-th of n files spread over folders, as many in each,
// relative to the folder of the run: "" for one folder. The files are
// numbered folder after folder, the order in which kavolin-cli lists them.
std::string FolderOf(int k, int folders, int n) {
    if (folders == 1)
        return std::string();
    char name[32];
    std::snprintf(name, sizeof name, "f%03d/", k / (n / folders));
    return name;
}

// Gives the files back their first names, in the backing folder.
void PutBack(const std::string& backing, int n, int folders) {
    for (int i = 0; i < n; ++i) {
        const std::string dir = backing + "/" + FolderOf(i, folders, n);
        ::rename((dir + Name("renamed", i)).c_str(), (dir + Name("file", i)).c_str());
    }
}

void Measure(benchmark::State& state, int n, int folders) {
    DelayMount mount(LatencyUs());
    if (mount.Path().isEmpty()) {
        state.SkipWithError(mount.Reason().toStdString().c_str());
        return;
    }
    QTemporaryDir home;
    qputenv("KAVOLIN_HOME", home.path().toUtf8());
    qputenv("KAVOLIN_LANG", "ja");
    const std::string backing = mount.Backing().toStdString() + "/d";
    const std::string folder = mount.Path().toStdString() + "/d";
    ::mkdir(backing.c_str(), 0755);
    for (int f = 0; f < folders && folders > 1; ++f)
        ::mkdir((backing + "/" + FolderOf(f * (n / folders), folders, n)).c_str(), 0755);
    std::vector<std::string> perl{"rename", "s/file/renamed/"};
    const std::string names = home.path().toStdString() + "/names.txt";
    const std::string paths = home.path().toStdString() + "/paths.txt";
    FILE* out = std::fopen(names.c_str(), "w");
    FILE* in = std::fopen(paths.c_str(), "w");
    for (int i = 0; i < n; ++i) {
        const std::string rel = FolderOf(i, folders, n) + Name("file", i);
        ::close(::open((backing + "/" + rel).c_str(), O_CREAT | O_WRONLY, 0644));
        std::fprintf(out, "%s\n", Name("renamed", i).c_str());
        std::fprintf(in, "%s/%s\n", folder.c_str(), rel.c_str());
        perl.push_back(rel);
    }
    std::fclose(out);
    std::fclose(in);
    const char* given = std::getenv("KVL_CLI");
    const std::string cli = given && *given ? given : KVL_CLI_PATH;
    const std::string target = folders == 1 ? folder : "-";
    const std::string input = folders == 1 ? std::string() : paths;
    std::vector<std::pair<std::string, std::vector<std::string>>> programs = {
        {"list", {cli, "list", target}},
        {"kvl", {cli, "rename", "--ext", "--names", names, target}},
    };
    if (const char* old = std::getenv("KVL_CLI_OLD"); old && *old)
        programs.push_back({"old", {old, "rename", "--ext", "--names", names, target}});
    programs.push_back({"mmv", folders == 1
                                   ? std::vector<std::string>{"mmv", "file*", "renamed#1"}
                                   : std::vector<std::string>{"mmv", "f*/file*", "f#1/renamed#2"}});
    programs.push_back({"perl", perl});
    std::vector<double> seconds(programs.size(), 0);
    std::vector<double> trips(programs.size(), 0);
    for (auto _ : state) {
        for (size_t p = 0; p < programs.size(); ++p) {
            const quint64 before = mount.Counts().value(QStringLiteral("total"));
            const TChild child =
                RunChild(programs[p].second, folder, programs[p].first == "perl" ? "" : input);
            trips[p] += double(mount.Counts().value(QStringLiteral("total")) - before);
            if (!child.Ok) {
                state.SkipWithError((programs[p].first + " failed").c_str());
                return;
            }
            seconds[p] += child.Seconds;
            PutBack(backing, n, folders);
            QDir(home.path() + QStringLiteral("/log")).removeRecursively();
        }
        state.SetIterationTime(seconds[1]);
    }
    const double runs = double(state.iterations());
    for (size_t p = 0; p < programs.size(); ++p) {
        state.counters[programs[p].first + "_ms"] = seconds[p] * 1000 / runs;
        state.counters[programs[p].first + "_ops_per_file"] = trips[p] / runs / n;
        if (p >= 2)
            state.counters["kvl_vs_" + programs[p].first] = seconds[1] / seconds[p];
    }
    state.counters["latency_us"] = LatencyUs();
}

void BM_NetworkFolder(benchmark::State& state) {
    Measure(state, int(state.range(0)), 1);
}

void BM_NetworkFolders(benchmark::State& state) {
    Measure(state, int(state.range(0) * state.range(1)), int(state.range(0)));
}

BENCHMARK(BM_NetworkFolder)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK(BM_NetworkFolders)
    ->Args({20, 20})
    ->Args({100, 100})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
