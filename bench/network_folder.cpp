// kavolin-cli on a folder reached over a network, as the delaying FUSE
// passthrough (tests/support/delay_fs.c) stands for one: every operation
// waits KVL_BENCH_LATENCY_US microseconds (2000 unless given), nothing is
// cached by the kernel, and renames without replacing fall back to a link and
// an unlink. At 1,000 and 10,000 files in one folder, each run times
//   list    `kavolin-cli list` of the folder (the intake alone);
//   kvl     `kavolin-cli rename` of every file (intake, check, journal,
//           moves, log, acceptance);
//   mmv     `mmv 'file*' 'renamed#1'` in the folder;
//   perl    perl rename (`rename 's/^file/renamed/'` with every name given);
// each renaming file%06d.txt to renamed%06d.txt, the names put back in the
// backing folder (without delay) after each. The operations the passthrough
// served are counted per file for each program. The programs' own journal and
// logs are kept on the local disk. KVL_CLI names another kavolin-cli (an
// older build, to compare).
#include "delay_mount.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using kvl::test::DelayMount;

namespace {

double Run(const std::vector<std::string>& args, const std::string& cwd) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    clock_gettime(CLOCK_MONOTONIC, &t1);
    return double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) / 1e9;
}

std::string Name(const char* stem, int i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%06d.txt", stem, i);
    return name;
}

int LatencyUs() {
    const char* given = std::getenv("KVL_BENCH_LATENCY_US");
    return given && *given ? std::atoi(given) : 2000;
}

// Gives the files back their first names, in the backing folder.
void PutBack(const std::string& backing, int n) {
    for (int i = 0; i < n; ++i)
        ::rename((backing + "/" + Name("renamed", i)).c_str(),
                 (backing + "/" + Name("file", i)).c_str());
}

void BM_NetworkFolder(benchmark::State& state) {
    const int n = int(state.range(0));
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
    std::vector<std::string> perl{"rename", "s/^file/renamed/"};
    const std::string names = home.path().toStdString() + "/names.txt";
    FILE* out = std::fopen(names.c_str(), "w");
    for (int i = 0; i < n; ++i) {
        ::close(::open((backing + "/" + Name("file", i)).c_str(), O_CREAT | O_WRONLY, 0644));
        std::fprintf(out, "%s\n", Name("renamed", i).c_str());
        perl.push_back(Name("file", i));
    }
    std::fclose(out);
    const char* given = std::getenv("KVL_CLI");
    const std::string cli = given && *given ? given : KVL_CLI_PATH;
    const std::vector<std::pair<const char*, std::vector<std::string>>> programs = {
        {"list", {cli, "list", folder}},
        {"kvl", {cli, "rename", "--ext", "--names", names, folder}},
        {"mmv", {"mmv", "file*", "renamed#1"}},
        {"perl", perl},
    };
    std::vector<double> seconds(programs.size(), 0);
    std::vector<double> trips(programs.size(), 0);
    for (auto _ : state) {
        for (size_t p = 0; p < programs.size(); ++p) {
            const quint64 before = mount.Counts().value(QStringLiteral("total"));
            const double s = Run(programs[p].second, folder);
            trips[p] += double(mount.Counts().value(QStringLiteral("total")) - before);
            if (s < 0) {
                state.SkipWithError((std::string(programs[p].first) + " failed").c_str());
                return;
            }
            seconds[p] += s;
            PutBack(backing, n);
            QDir(home.path() + QStringLiteral("/log")).removeRecursively();
        }
        state.SetIterationTime(seconds[1]);
    }
    const double runs = double(state.iterations());
    for (size_t p = 0; p < programs.size(); ++p) {
        state.counters[std::string(programs[p].first) + "_ms"] = seconds[p] * 1000 / runs;
        state.counters[std::string(programs[p].first) + "_ops_per_file"] = trips[p] / runs / n;
    }
    state.counters["kvl_vs_mmv"] = seconds[1] / seconds[2];
    state.counters["kvl_vs_perl"] = seconds[1] / seconds[3];
    state.counters["latency_us"] = LatencyUs();
}

BENCHMARK(BM_NetworkFolder)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
