#pragma once
// Runs the game executable with a command line and collects what it printed and its exit code.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace buggytest {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// `prefix` goes before the binary: environment settings such as "env -u DISPLAY".
inline RunResult RunBuggy(const std::string& args, const std::string& prefix = "") {
    const std::string command = prefix + (prefix.empty() ? "" : " ") + std::string(BUGGY_BINARY) + " " + args + " 2>&1";
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace buggytest
