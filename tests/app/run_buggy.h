#pragma once
// Runs the game executable with a command line and collects what it printed and its exit code.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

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

// The binary with these arguments, no shell between; `inChild` runs in the child just before it
// starts the game (resource limits, signal dispositions).
inline RunResult RunBuggyDirect(const std::vector<std::string>& args, const std::function<void()>& inChild) {
    RunResult r;
    int out[2];
    if (pipe(out) != 0) return r;
    const pid_t pid = fork();
    if (pid < 0) return r;
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        if (inChild) inChild();
        std::vector<char*> argv;
        std::string binary = BUGGY_BINARY;
        argv.push_back(binary.data());
        std::vector<std::string> copies = args;
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    std::array<char, 4096> buf{};
    ssize_t n;
    while ((n = read(out[0], buf.data(), buf.size())) > 0) r.output.append(buf.data(), size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace buggytest
