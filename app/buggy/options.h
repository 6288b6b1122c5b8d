#pragma once
// Command line of the game executable.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/frame_loop.h"

namespace app {

// What a run may ask for: every run ends, at the latest after a day of game time (or twice its
// frames, when the game stands still).
inline constexpr long kMaxFrames = 100'000'000;
inline constexpr double kMaxSeconds = 24.0 * 60.0 * 60.0;
inline constexpr double kMinFrameTime = 1e-4;
inline constexpr double kMaxFrameTime = 1.0;
inline constexpr int kMaxLaps = 99;

// The process exit status says which kind of outcome a run had.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;   // failed at run time: the record not saved, the screenshot not taken
inline constexpr int kExitRefused = 2;  // refused input: the command line, or a file it names or reads

struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    double frameTime = 1.0 / 60.0;
    uint64_t seed = 1;
    std::filesystem::path dataDir;
    std::string scene;
    std::string logLevel = "info";
    // Straight into a race: ENV:TRACK, with the buggy, laps and autopilot it races with. The
    // buggy and laps hold for this run only; empty, the race takes its own.
    std::string race;
    std::optional<int> buggy;
    std::optional<int> laps;
    bool autopilot = false;
    // Tools for tests and bug reports: a PNG of the frame at a game time (then the run ends),
    // and timed input played from a file.
    std::string screenshot;
    double screenshotAt = 0.0;
    std::string inputScript;
    // The accounts service and the social stand-in, as HOST:PORT; without an accounts address the
    // game starts both in-process on a database in the data folder.
    std::string accounts;
    std::string social;
    // An online race, headless: ENV:TRACK as --race takes it; the rooms service at HOST:PORT
    // (empty: the game starts one of its own); a private room to join by its code, or to host,
    // the host starting the race once that many players are in.
    std::string online;
    std::string rooms;
    std::string privateCode;
    bool hostPrivate = false;
    std::optional<int> players;
};

// "HOST:PORT" split, the port 1 to 65535; nothing with the one-line reason in *error.
struct RoomsAddress {
    std::string host;
    int port = 0;
};
std::optional<RoomsAddress> ParseRoomsAddress(const std::string& text, std::string* error);

// Parses argv. Returns an exit code when the program should stop right away (help: 0, bad
// input: 2, with one line already printed), or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

// The frames or game time asked for; game time also gets a frame cap, so a frozen game ends, and
// so does the screenshot's time: a run waiting for its shot ends at that frame cap too.
engine::FrameLimits RunLimits(const Options& options);

// $XDG_DATA_HOME/buggy, else ~/.local/share/buggy.
std::filesystem::path DefaultDataDir();

}  // namespace app
