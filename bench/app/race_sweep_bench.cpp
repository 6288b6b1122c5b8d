// Runs `buggy --headless --race ...` races in child processes and reports, for one 3-lap race of
// five cars on one core, wall time, real-time factor, CPU per simulated car-second and peak
// memory; then
// races every track with seeds 1-5 and reports who finished and the longest standstill.
// Figures are reported, never asserted. Arguments other than --quick are ignored (the bench
// script passes its own to every program).
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Run {
    int exitCode = -1;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    long peakKb = 0;
    std::string output;
};

Run RunBuggy(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
    std::filesystem::create_directories(scratch);
    const std::string outPath = (scratch / "out.txt").string();
    std::vector<std::string> full = {BUGGY_BINARY};
    full.insert(full.end(), args.begin(), args.end());
    full.push_back("--data-dir");
    full.push_back((scratch / "data").string());
    std::vector<char*> argv;
    for (std::string& a : full) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    Run run;
    const auto began = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&files);
        run.output = std::string("could not start ") + argv[0];
        return run;
    }
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.peakKb = usage.ru_maxrss;
    std::ifstream in(outPath);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

// The rest of the last line that holds the marker.
std::string LineAfter(const std::string& text, const std::string& marker) {
    const size_t at = text.rfind(marker);
    if (at == std::string::npos) return {};
    const size_t from = at + marker.size();
    return text.substr(from, text.find('\n', from) - from);
}

struct RaceFigures {
    int finished = 0;
    int rows = 0;
    std::string unfinished;
    std::string playerPlace = "?";
    double simulated = 0.0;
    double longestStandstill = 0.0;
    std::string longestName;
};

RaceFigures Read(const Run& run) {
    RaceFigures f;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() > 3 && line[0] >= '1' && line[0] <= '9' && line.compare(1, 2, ". ") == 0 &&
            line.find("  time ") != std::string::npos) {
            ++f.rows;
            const bool done = line.find("time --:--") == std::string::npos;
            f.finished += done ? 1 : 0;
            const std::string name = line.substr(3, line.find("  time ") - 3);
            if (!done) f.unfinished += (f.unfinished.empty() ? "" : ", ") + name;
            if (line.find("(you)") != std::string::npos) f.playerPlace = line.substr(0, 1);
        }
    }
    f.simulated = std::atof(LineAfter(run.output, "Race job: ").c_str());
    // "Player 3.2 s, AI Player 2 0.0 s, ..."
    std::string standstill = LineAfter(run.output, "Longest standstill before the finish: ");
    std::istringstream parts(standstill);
    for (std::string part; std::getline(parts, part, ',');) {
        const size_t end = part.rfind(" s");
        const size_t space = end == std::string::npos ? std::string::npos : part.rfind(' ', end - 1);
        if (space == std::string::npos) continue;
        const double seconds = std::atof(part.c_str() + space + 1);
        if (seconds > f.longestStandstill) {
            f.longestStandstill = seconds;
            f.longestName = part.substr(part.find_first_not_of(' '), space - part.find_first_not_of(' '));
        }
    }
    return f;
}

// While alive, the calling thread (and so every program it starts, with all their threads, the
// navigation mesh's workers too) runs on one core: the first this process may use.
class OneCore {
public:
    OneCore() {
        if (sched_getaffinity(0, sizeof(before_), &before_) != 0) return;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (!CPU_ISSET(cpu, &before_)) continue;
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            pinned_ = sched_setaffinity(0, sizeof(one), &one) == 0;
            core_ = cpu;
            return;
        }
    }
    ~OneCore() {
        if (pinned_) sched_setaffinity(0, sizeof(before_), &before_);
    }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;
    bool pinned() const { return pinned_; }
    int core() const { return core_; }

private:
    cpu_set_t before_{};
    bool pinned_ = false;
    int core_ = -1;
};

// Three runs of one whole race, pinned to one core; false when a run fails.
bool TimeOneRace(const std::filesystem::path& scratch) {
    const OneCore core;
    if (core.pinned()) {
        std::printf("One race: forest:1, 3 laps, 5 cars, the autopilot in the player's buggy, seed 1, on core %d\n", core.core());
    } else {
        std::printf("One race: forest:1, 3 laps, 5 cars, the autopilot in the player's buggy, seed 1 (could not pin it to one core)\n");
    }
    std::printf("%-5s %10s %10s %14s %18s %10s\n", "run", "wall s", "sim s", "x real time", "CPU ms/car-s", "peak MB");
    for (int i = 0; i < 3; ++i) {
        const Run run = RunBuggy({"--headless", "--race", "forest:1", "--autopilot", "--seed", "1", "--log-level", "info"},
                                 scratch / ("single-" + std::to_string(i)));
        const RaceFigures f = Read(run);
        if (run.exitCode != 0 || f.simulated <= 0.0) {
            std::printf("run %d failed (exit %d)\n%s\n", i + 1, run.exitCode, run.output.c_str());
            return false;
        }
        std::printf("%-5d %10.2f %10.1f %14.0f %18.3f %10.1f\n", i + 1, run.wallSeconds, f.simulated,
                    f.simulated / run.wallSeconds, run.cpuSeconds * 1000.0 / (f.simulated * 5.0), double(run.peakKb) / 1024.0);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = false;
    for (int i = 1; i < argc; ++i) quick = quick || std::strcmp(argv[i], "--quick") == 0;
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / ("bench-race-" + std::to_string(getpid()));

    if (!TimeOneRace(scratch)) return 1;

    struct Job {
        std::string race;
        int seed;
    };
    std::vector<Job> jobs;
    for (const char* env : {"forest", "desert"}) {
        for (int track = 1; track <= 6; ++track) {
            for (int seed = 1; seed <= (quick ? 1 : 5); ++seed) jobs.push_back({std::string(env) + ":" + std::to_string(track), seed});
        }
    }
    std::printf("\nEvery track, seeds 1-%d: finishers of 5, the player's place, the longest standstill before a car's finish\n",
                quick ? 1 : 5);
    const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<RaceFigures> results(jobs.size());
    std::vector<int> exits(jobs.size(), -1);
    for (size_t from = 0; from < jobs.size(); from += workers) {
        std::vector<std::future<void>> running;
        for (size_t i = from; i < std::min(jobs.size(), from + workers); ++i) {
            running.push_back(std::async(std::launch::async, [&, i] {
                const Run run = RunBuggy({"--headless", "--race", jobs[i].race, "--autopilot", "--seed", std::to_string(jobs[i].seed),
                                          "--log-level", "info"},
                                         scratch / ("sweep-" + std::to_string(i)));
                exits[i] = run.exitCode;
                results[i] = Read(run);
            }));
        }
        for (auto& r : running) r.get();
    }
    int allFive = 0, aiUnfinished = 0, stuckOver15 = 0, playerUnfinished = 0;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const RaceFigures& f = results[i];
        std::printf("%-9s seed %d  exit %d  finished %d/%d  place %s  standstill %5.1f s (%s)%s%s\n", jobs[i].race.c_str(), jobs[i].seed,
                    exits[i], f.finished, f.rows, f.playerPlace.c_str(), f.longestStandstill, f.longestName.c_str(),
                    f.unfinished.empty() ? "" : "  unfinished: ", f.unfinished.c_str());
        allFive += f.finished == 5 ? 1 : 0;
        aiUnfinished += f.rows - f.finished - (f.unfinished.find("Player") == 0 ? 1 : 0);
        playerUnfinished += f.unfinished.find("Player") == 0 ? 1 : 0;
        stuckOver15 += f.longestStandstill > 15.0 ? 1 : 0;
    }
    std::printf("\n%d of %zu races had all five cars finish; %d AI cars and %d players did not finish; %d races had a car "
                "stand still over 15 s\n",
                allFive, jobs.size(), aiUnfinished, playerUnfinished, stuckOver15);
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return 0;
}
