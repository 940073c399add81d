// kavolin-cli as a whole process (start, intake, check, journal, commit, log,
// exit) against plain C loops (raw_loop.c) run as processes of their own, at
// 1,000, 10,000 and 100,000 files on tmpfs (KVL_BENCH_FOLDER names another
// folder, a real disk), and at 1,000,000 when KVL_BENCH_MILLION is set. The
// two alternate on the same files, so that each ratio compares runs made
// under the same load of a shared machine:
//   BM_RenameProcess  `kavolin-cli rename` of every file of one folder against
//                     the renameat2 loop over the same files; beside them,
//                     when they are installed, mmv ("mmv 'renamed*.txt'
//                     'file#1.txt'", which lists the folder itself) and perl
//                     rename ("rename 's/^renamed/file/'" with the names on
//                     its standard input, which unlike arguments have no
//                     limit at a million), each against a loop run just
//                     before it;
//   BM_ListProcess    `kavolin-cli list` of a folder against a readdir + lstat
//                     loop over it;
//   BM_ListPaths      `kavolin-cli list` of the files given one by one, spread
//                     over 100 folders against all in one folder.
// Each figure counts the whole child process, from its start to its exit; the
// peak resident size of the kavolin-cli children is read from wait4. The
// programs run are KVL_CLI_PATH and KVL_RAW_LOOP_PATH unless the environment
// variables KVL_CLI and KVL_RAW_LOOP name others (an older build, to compare).
#include "bench_child.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using kvl::test::RunChild;
using kvl::test::TChild;

namespace {

std::string Program(const char* variable, const char* built) {
    const char* given = std::getenv(variable);
    return given && *given ? given : built;
}

const std::string& Cli() {
    static const std::string path = Program("KVL_CLI", KVL_CLI_PATH);
    return path;
}

const std::string& RawLoop() {
    static const std::string path = Program("KVL_RAW_LOOP", KVL_RAW_LOOP_PATH);
    return path;
}

QString BaseFolder() {
    if (qEnvironmentVariableIsSet("KVL_BENCH_FOLDER"))
        return qEnvironmentVariable("KVL_BENCH_FOLDER");
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                     : QDir::tempPath();
}

// A program folder of the run's own (settings, logs, journal), on the same
// file system as the files.
const QString& Home() {
    static QTemporaryDir home(BaseFolder() + QStringLiteral("/kvl-home-XXXXXX"));
    static const QString path = [] {
        qputenv("KAVOLIN_HOME", home.path().toUtf8());
        qputenv("KAVOLIN_LANG", "ja");
        return home.path();
    }();
    return path;
}

void RemoveLogs() {
    QDir(Home() + QStringLiteral("/log")).removeRecursively();
}

// The peak resident size of kavolin-cli doing next to nothing, to tell what
// the files cost.
long StartRssKb() {
    static const long kb = [] {
        Home();
        return RunChild({Cli(), "--version"}).MaxRssKb;
    }();
    return kb;
}

std::string Name(const char* stem, int i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%06d", stem, i);
    return name;
}

void MakeFile(const std::string& path) {
    ::close(::open(path.c_str(), O_CREAT | O_WRONLY, 0644));
}

// Files "file%06d.txt" in the folders d00 .. d(folders - 1) of a temporary
// folder, the i-th file in folder i % folders; with a names file of the lines
// that give them back their names (extensions hidden) after the C loop has
// renamed them to "renamed%06d.txt", in the order the intake sorts them.
struct TFileSet {
    QTemporaryDir Dir{BaseFolder() + QStringLiteral("/kvl-process-XXXXXX")};
    std::string Path;
    std::vector<std::string> Relative; // the files' paths below Path
    std::string ToFile;

    TFileSet(int n, int folders) {
        Path = Dir.path().toStdString();
        for (int f = 0; f < folders; ++f)
            ::mkdir((Path + "/" + Folder(f)).c_str(), 0755);
        Relative.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            Relative.push_back(Folder(i % folders) + "/" + Name("file", i) + ".txt");
            MakeFile(Path + "/" + Relative.back());
        }
        ToFile = WriteNames(n);
    }

    static std::string Folder(int f) {
        char name[16];
        std::snprintf(name, sizeof name, "d%02d", f);
        return name;
    }

    std::string WriteNames(int n) const {
        const std::string path = Home().toStdString() + "/names-" + std::to_string(n) + ".txt";
        FILE* out = std::fopen(path.c_str(), "w");
        for (int i = 0; i < n; ++i)
            std::fprintf(out, "%s\n", Name("file", i).c_str());
        std::fclose(out);
        return path;
    }
};

TFileSet& FilesOf(int n, int folders) {
    static std::map<std::pair<int, int>, std::unique_ptr<TFileSet>> sets;
    auto& set = sets[{n, folders}];
    if (!set)
        set = std::make_unique<TFileSet>(n, folders);
    return *set;
}

// Counters of a run of the CLI against a reference.
struct TAgainst {
    double Cli = 0, Reference = 0;
    long MaxRssKb = 0;

    // Counts one run of each; false (the benchmark skipped) when a child
    // failed.
    bool Add(benchmark::State& state, const TChild& cli, const TChild& reference) {
        if (!cli.Ok || !reference.Ok) {
            state.SkipWithError("a child failed");
            return false;
        }
        state.SetIterationTime(cli.Seconds);
        Cli += cli.Seconds;
        Reference += reference.Seconds;
        MaxRssKb = std::max(MaxRssKb, cli.MaxRssKb);
        return true;
    }

    void Report(benchmark::State& state, const char* ratio, const char* referenceMs) const {
        const double runs = double(state.iterations());
        state.counters[ratio] = Reference > 0 ? Cli / Reference : 0;
        state.counters[referenceMs] = Reference * 1000 / runs;
        state.counters["rss_mb"] = double(MaxRssKb) / 1024;
        state.counters["bytes_per_file"] =
            double(MaxRssKb - StartRssKb()) * 1024 / double(state.range(0));
    }
};

// Whether the program answers "--version" with a line holding what; the
// path is then that of an installed program of that kind.
bool Installed(const char* path, const char* what) {
    FILE* out = ::access(path, X_OK) == 0
                    ? ::popen((std::string(path) + " --version 2>&1 </dev/null").c_str(), "r")
                    : nullptr;
    if (!out)
        return false;
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out))
        text += buffer;
    return ::pclose(out) == 0 && text.find(what) != std::string::npos;
}

// A program beside kavolin-cli that renames "renamed%06d.txt" back to
// "file%06d.txt" in one folder, run with the folder as its working folder;
// with names, the names of the files on its standard input.
struct TPeer {
    const char* Name;
    std::vector<std::string> Arguments;
    bool Names;
};

// The peers installed on this machine (the deps script installs both).
const std::vector<TPeer>& Peers() {
    static const std::vector<TPeer> peers = [] {
        std::vector<TPeer> found;
        if (Installed("/usr/bin/mmv", "mmv"))
            found.push_back({"mmv", {"/usr/bin/mmv", "renamed*.txt", "file#1.txt"}, false});
        if (Installed("/usr/bin/rename", "File::Rename"))
            found.push_back({"perl_rename", {"/usr/bin/rename", "s/^renamed/file/"}, true});
        return found;
    }();
    return peers;
}

// The file of the names "renamed%06d.txt", one a line.
std::string RenamedNames(int n) {
    const std::string path = Home().toStdString() + "/renamed-" + std::to_string(n) + ".txt";
    FILE* out = std::fopen(path.c_str(), "w");
    for (int i = 0; i < n; ++i)
        std::fprintf(out, "%s.txt\n", Name("renamed", i).c_str());
    std::fclose(out);
    return path;
}

// A peer's runs against the loops run just before each of them.
struct TPeerSum {
    double Peer = 0, Reference = 0;
    long MaxRssKb = 0;
};

void BM_RenameProcess(benchmark::State& state) {
    const int n = int(state.range(0));
    TFileSet& files = FilesOf(n, 1);
    const std::string folder = files.Path + "/" + TFileSet::Folder(0);
    const std::string count = std::to_string(n);
    StartRssKb();
    const std::string names = Peers().empty() ? std::string() : RenamedNames(n);
    std::vector<TPeerSum> peerSums(Peers().size());
    TAgainst sum;
    for (auto _ : state) {
        const TChild raw = RunChild({RawLoop(), "rename", folder, "file", "renamed", count});
        const TChild cli = RunChild({Cli(), "rename", "--names", files.ToFile, folder});
        RemoveLogs();
        if (!sum.Add(state, cli, raw))
            break;
        for (size_t p = 0; p < Peers().size(); ++p) {
            const TChild before = RunChild({RawLoop(), "rename", folder, "file", "renamed", count});
            const TChild peer =
                RunChild(Peers()[p].Arguments, folder, Peers()[p].Names ? names : std::string());
            if (!before.Ok || !peer.Ok) {
                state.SkipWithError((std::string(Peers()[p].Name) + " failed").c_str());
                return;
            }
            peerSums[p].Peer += peer.Seconds;
            peerSums[p].Reference += before.Seconds;
            peerSums[p].MaxRssKb = std::max(peerSums[p].MaxRssKb, peer.MaxRssKb);
        }
    }
    sum.Report(state, "vs_raw", "raw_ms");
    for (size_t p = 0; p < peerSums.size(); ++p) {
        const std::string name = Peers()[p].Name;
        const TPeerSum& peer = peerSums[p];
        state.counters[name + "_vs_raw"] = peer.Reference > 0 ? peer.Peer / peer.Reference : 0;
        state.counters[name + "_rss_mb"] = double(peer.MaxRssKb) / 1024;
    }
}

void BM_ListProcess(benchmark::State& state) {
    const int n = int(state.range(0));
    TFileSet& files = FilesOf(n, 1);
    const std::string folder = files.Path + "/" + TFileSet::Folder(0);
    StartRssKb();
    TAgainst sum;
    for (auto _ : state) {
        const TChild raw = RunChild({RawLoop(), "list", folder});
        const TChild cli = RunChild({Cli(), "list", folder});
        if (!sum.Add(state, cli, raw))
            break;
    }
    sum.Report(state, "vs_readdir_lstat", "readdir_lstat_ms");
}

std::vector<std::string> ListArguments(const TFileSet& files) {
    std::vector<std::string> args{Cli(), "list"};
    args.insert(args.end(), files.Relative.begin(), files.Relative.end());
    return args;
}

void BM_ListPaths(benchmark::State& state) {
    const int n = int(state.range(0));
    TFileSet& one = FilesOf(n, 1);
    TFileSet& many = FilesOf(n, 100);
    const std::vector<std::string> oneArgs = ListArguments(one);
    const std::vector<std::string> manyArgs = ListArguments(many);
    StartRssKb();
    TAgainst sum;
    for (auto _ : state) {
        const TChild inOne = RunChild(oneArgs, one.Path);
        const TChild inMany = RunChild(manyArgs, many.Path);
        if (!sum.Add(state, inMany, inOne))
            break;
    }
    sum.Report(state, "vs_one_folder", "one_folder_ms");
}

void Process1k(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
}
void Process10k(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
}
void Process100k(benchmark::internal::Benchmark* b) {
    b->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
}
// A million files, on demand only: they take minutes to make.
void Process1M(benchmark::internal::Benchmark* b) {
    b->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
}

BENCHMARK(BM_RenameProcess)->Apply(Process1k);
BENCHMARK(BM_RenameProcess)->Apply(Process10k);
BENCHMARK(BM_RenameProcess)->Apply(Process100k);
BENCHMARK(BM_ListProcess)->Apply(Process1k);
BENCHMARK(BM_ListProcess)->Apply(Process10k);
BENCHMARK(BM_ListProcess)->Apply(Process100k);
BENCHMARK(BM_ListPaths)->Apply(Process1k);
BENCHMARK(BM_ListPaths)->Apply(Process10k);
BENCHMARK(BM_ListPaths)->Apply(Process100k);

void RegisterMillion() {
    if (!qEnvironmentVariableIsSet("KVL_BENCH_MILLION"))
        return;
    benchmark::RegisterBenchmark("BM_RenameProcess", BM_RenameProcess)->Apply(Process1M);
    benchmark::RegisterBenchmark("BM_ListProcess", BM_ListProcess)->Apply(Process1M);
}

} // namespace

int main(int argc, char** argv) {
    // 100,000 paths given one by one need more room for arguments than the
    // usual limit (a quarter of the stack limit) leaves.
    rlimit stack{};
    getrlimit(RLIMIT_STACK, &stack);
    const rlim_t wanted = 256 * 1024 * 1024;
    if (stack.rlim_cur != RLIM_INFINITY && stack.rlim_cur < wanted &&
        (stack.rlim_max == RLIM_INFINITY || stack.rlim_max >= wanted)) {
        stack.rlim_cur = wanted;
        setrlimit(RLIMIT_STACK, &stack);
    }
    RegisterMillion();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
