#pragma once

#include <string>
#include <vector>

namespace kvl::test {

// One finished child process of a benchmark: its wall-clock time, its peak
// resident size and whether it exited with 0.
struct TChild {
    double Seconds = 0;
    long MaxRssKb = 0;
    bool Ok = false;
};

// Runs the program (looked up on PATH when it names no folder) with the
// arguments in the folder cwd (none: here), its standard output thrown away
// and its standard input read from the file input (none: empty), and waits
// for it.
TChild RunChild(const std::vector<std::string>& args, const std::string& cwd = std::string(),
                const std::string& input = std::string());

} // namespace kvl::test
