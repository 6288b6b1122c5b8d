// Runs `buggy --headless --race ...` races in child processes and reports, for one 3-lap race of
// five cars on one core, wall time, real-time factor, CPU per simulated car-second and peak memory; then
// races all twelve tracks over a run of seeds, in parallel, and reports per track how many AI
// cars finished, how many races had a car standing still for more than 15 s before the player's
// finish, and the longest such standstill. Figures are reported, never asserted.
// Options: --quick (one seed per track, no timed runs), --seeds N (default 20), --first-seed S
// (default 101: away from the seeds the tests race), --jobs N (default: every core). Other
// arguments are ignored (the bench script passes its own to every program).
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
#include <atomic>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The exit code stays -1 when the program could not be started, and is also -1 when a signal ended
// it.
struct Run {
    int exitCode = -1;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    long peakKb = 0;
    std::string output;
};

// Runs the game to its end and returns its output and figures. The output goes to a file, not a
// pipe, so the child cannot stall while nobody reads. Parallel callers must pass different scratch
// directories, or they would overwrite each other's out.txt and share a data directory.
Run RunBuggy(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
    std::filesystem::create_directories(scratch);
    const std::string outPath = (scratch / "out.txt").string();
    std::vector<std::string> full = {BUGGY_BINARY};
    full.insert(full.end(), args.begin(), args.end());
    full.push_back("--data-dir");
    full.push_back((scratch / "data").string());
    std::vector<char*> argv;
    // These pointers lead into the strings of full, which must stay unchanged until posix_spawn
    // has returned.
    for (std::string& a : full) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The order matters: descriptor 1 is opened on the file first, then 2 becomes a copy of it.
    // Both streams share one file offset and so do not write over each other.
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
    // wait4 reports the usage of this one child. getrusage for children would add up the runs of
    // the other workers as well.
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
    // A missing marker gives an empty string, which atof in Read turns into 0. When the last line
    // has no newline, find returns npos, and the length is still large enough to take the rest of
    // the text.
    const size_t at = text.rfind(marker);
    if (at == std::string::npos) return {};
    const size_t from = at + marker.size();
    return text.substr(from, text.find('\n', from) - from);
}

// What the printed standings and summary lines of one run say. The ai counts leave out the row
// marked "(you)". A run that printed nothing keeps these defaults, so it shows 0 rows and place
// "?".
struct RaceFigures {
    int finished = 0;
    int rows = 0;
    int aiFinished = 0;
    int aiRows = 0;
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
        // A standings row is one digit from 1 to 9, then ". ", with "  time " further on. Other
        // log lines fall through, and so would a place of 10 or more.
        if (line.size() > 3 && line[0] >= '1' && line[0] <= '9' && line.compare(1, 2, ". ") == 0 &&
            line.find("  time ") != std::string::npos) {
            ++f.rows;
            const bool done = line.find("time --:--") == std::string::npos;
            f.finished += done ? 1 : 0;
            if (line.find("(you)") == std::string::npos) {
                ++f.aiRows;
                f.aiFinished += done ? 1 : 0;
            }
            // In "2. AI Player 2  time 1:35.20" the name starts at index 3 and "  time " is found
            // at 14, so 11 characters are taken: "AI Player 2".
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
        // Read from the back, because names hold spaces and digits themselves. In " AI Player 2
        // 0.0 s" the last " s" ends the number, the space before that starts it, and the rest
        // without the leading space is the name.
        const size_t end = part.rfind(" s");
        const size_t space = end == std::string::npos ? std::string::npos : part.rfind(' ', end - 1);
        if (space == std::string::npos) continue;
        const double seconds = std::atof(part.c_str() + space + 1);
        // With a strict comparison the first of several equal times keeps its name, and the name
        // stays empty when no car stood at all.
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
            // pinned_ is set only if the mask really changed, so the destructor does not restore
            // one that was never replaced.
            pinned_ = sched_setaffinity(0, sizeof(one), &one) == 0;
            core_ = cpu;
            return;
        }
    }
    ~OneCore() {
        if (pinned_) sched_setaffinity(0, sizeof(before_), &before_);
    }
    // A copy's destructor would put the old mask back while the original is still meant to hold
    // the thread on its core.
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
    // Lasts until the function returns. The sweep's worker threads inherit the mask of main's
    // thread, so without the restore they would all share this one core.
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
        // The check on the simulated time also keeps the division by car-seconds below away from
        // zero.
        if (run.exitCode != 0 || f.simulated <= 0.0) {
            std::printf("run %d failed (exit %d)\n%s\n", i + 1, run.exitCode, run.output.c_str());
            return false;
        }
        // CPU time is spread over five cars: 3 s of CPU for 200 simulated seconds is 3000 ms over
        // 1000 car-seconds, or 3.000.
        std::printf("%-5d %10.2f %10.1f %14.0f %18.3f %10.1f\n", i + 1, run.wallSeconds, f.simulated,
                    f.simulated / run.wallSeconds, run.cpuSeconds * 1000.0 / (f.simulated * 5.0), double(run.peakKb) / 1024.0);
    }
    std::printf("\n");
    return true;
}

// The first match wins. A name given as the very last argument has no value and yields the
// fallback. atoi makes 0 of a word, which main lifts to 1 for seeds and jobs.
int IntOption(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = false;
    for (int i = 1; i < argc; ++i) quick = quick || std::strcmp(argv[i], "--quick") == 0;
    const int seeds = std::max(1, quick ? 1 : IntOption(argc, argv, "--seeds", 20));
    const int firstSeed = IntOption(argc, argv, "--first-seed", 101);
    // hardware_concurrency may return 0 when the count is unknown, hence the inner maximum.
    const int jobsAtOnce = std::max(1, IntOption(argc, argv, "--jobs", int(std::max(1u, std::thread::hardware_concurrency()))));
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / ("bench-race-" + std::to_string(getpid()));

    // The timed runs come before the sweep, whose parallel races would compete for the same core
    // and distort the times.
    if (!quick && !TimeOneRace(scratch)) return 1;

    struct Job {
        std::string race;
        int seed;
    };
    std::vector<Job> jobs;
    std::vector<std::string> tracks;
    for (const char* env : {"forest", "desert"}) {
        for (int track = 1; track <= 6; ++track) {
            tracks.push_back(std::string(env) + ":" + std::to_string(track));
            // With 20 seeds this makes 2 x 6 x 20 = 240 races.
            for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) jobs.push_back({tracks.back(), seed});
        }
    }
    std::printf("All twelve tracks, seeds %d-%d, %d races at a time, the autopilot in the player's buggy\n", firstSeed,
                firstSeed + seeds - 1, jobsAtOnce);
    // Both vectors get their full size before the workers start. Each worker writes only the
    // elements of the indexes it drew, so no lock is needed as long as neither vector is resized
    // meanwhile.
    std::vector<RaceFigures> results(jobs.size());
    std::vector<int> exits(jobs.size(), -1);
    std::atomic<size_t> next{0};
    std::vector<std::future<void>> workers;
    for (int w = 0; w < jobsAtOnce; ++w) {
        workers.push_back(std::async(std::launch::async, [&] {
            // The atomic increment gives an index to exactly one worker, and a worker whose races
            // are short simply draws more of them. It stops at the first index past the end.
            for (size_t i = next++; i < jobs.size(); i = next++) {
                const Run run = RunBuggy({"--headless", "--race", jobs[i].race, "--autopilot", "--seed", std::to_string(jobs[i].seed),
                                          "--log-level", "info"},
                                         scratch / ("sweep-" + std::to_string(i)));
                exits[i] = run.exitCode;
                results[i] = Read(run);
            }
        }));
    }
    // get waits for the worker and rethrows an exception from it. The results may be read only
    // after this loop.
    for (auto& w : workers) w.get();

    // Every race that is not all green, then the table per track.
    for (size_t i = 0; i < jobs.size(); ++i) {
        const RaceFigures& f = results[i];
        // A run is left out of the list only if it exited with 0, showed five rows, left no car
        // unfinished and had no standstill above 15 s. Exactly 15.0 passes, matching the count of
        // stuck races below.
        if (exits[i] == 0 && f.unfinished.empty() && f.longestStandstill <= 15.0 && f.rows == 5) continue;
        std::printf("%-9s seed %3d  exit %d  finished %d/%d  place %s  standstill %5.1f s (%s)%s%s\n", jobs[i].race.c_str(),
                    jobs[i].seed, exits[i], f.finished, f.rows, f.playerPlace.c_str(), f.longestStandstill, f.longestName.c_str(),
                    f.unfinished.empty() ? "" : "  unfinished: ", f.unfinished.c_str());
    }
    struct TrackFigures {
        int races = 0, failed = 0, aiFinished = 0, aiCars = 0, playerUnfinished = 0, stuckRaces = 0;
        double longest = 0.0;
        std::string longestAt;
    };
    std::map<std::string, TrackFigures> byTrack;
    TrackFigures all;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const RaceFigures& f = results[i];
        // Adds the race to its track and to the total in one pass; the map makes the track's entry
        // on first use.
        for (TrackFigures* t : {&byTrack[jobs[i].race], &all}) {
            ++t->races;
            t->failed += exits[i] == 0 ? 0 : 1;
            t->aiFinished += f.aiFinished;
            t->aiCars += f.aiRows;
            // Player rows minus player finishes. Five rows with four AI cars, and four finishers
            // that are all AI, give 5 - 4 - (4 - 4) = 1. A run without rows adds 0.
            t->playerUnfinished += f.rows - f.aiRows - (f.finished - f.aiFinished);
            t->stuckRaces += f.longestStandstill > 15.0 ? 1 : 0;
            if (f.longestStandstill > t->longest) {
                t->longest = f.longestStandstill;
                t->longestAt = "seed " + std::to_string(jobs[i].seed) + ", " + f.longestName;
            }
        }
    }
    std::printf("\n%-9s %6s %14s %16s %20s  %s\n", "track", "races", "AI finished", "player unfinished", "races still > 15 s",
                "longest standstill before the player's finish");
    const auto row = [](const std::string& name, const TrackFigures& t) {
        // The string built for failed runs is a temporary that lives until the printf call is
        // complete, so its c_str may be passed here but not kept.
        std::printf("%-9s %6d %8d / %-4d %16d %20d  %5.1f s (%s)%s\n", name.c_str(), t.races, t.aiFinished, t.aiCars,
                    t.playerUnfinished, t.stuckRaces, t.longest, t.longestAt.c_str(),
                    t.failed ? ("  " + std::to_string(t.failed) + " runs failed").c_str() : "");
    };
    // Goes through tracks rather than the map, which would sort desert before forest.
    for (const std::string& track : tracks) row(track, byTrack[track]);
    row("all", all);
    std::printf("\nAI cars that did not finish: %.1f %%; races with a car standing still > 15 s: %.1f %%\n",
                all.aiCars ? 100.0 * (all.aiCars - all.aiFinished) / all.aiCars : 0.0,
                all.races ? 100.0 * all.stuckRaces / all.races : 0.0);
    // With the error code, a directory that cannot be removed raises no exception after the
    // figures are printed.
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return 0;
}
