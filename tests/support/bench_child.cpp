/*
 * Times one child process from just before its spawn until it has been reaped, taking its peak
 * memory from the kernel's record of that child. If the spawn or the wait fails, the default
 * TChild comes back with Ok false.
 */
#include "bench_child.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace kvl::test {

TChild RunChild(const std::vector<std::string>& args, const std::string& cwd,
                const std::string& input) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO,
                                     input.empty() ? "/dev/null" : input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // File actions run in the order they were added, so a relative input path is opened from the
    // caller's folder, before the change to cwd.
    if (!cwd.empty())
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    TChild child;
    timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return child;
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this child alone; getrusage with RUSAGE_CHILDREN would mix in
    // earlier children.
    if (wait4(pid, &status, 0, &usage) != pid)
        return child;
    clock_gettime(CLOCK_MONOTONIC, &t1);
    child.Seconds = double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) / 1e9;
    child.MaxRssKb = usage.ru_maxrss;
    child.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return child;
}

} // namespace kvl::test
