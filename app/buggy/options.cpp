#include "app/buggy/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>

namespace app {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "buggy";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "buggy";
    return std::filesystem::path(".") / "buggy-data";
}

engine::FrameLimits RunLimits(const Options& options) {
    engine::FrameLimits limits;
    limits.frames = options.frames;
    if (options.seconds) {
        limits.gameSeconds = *options.seconds;
        limits.frameCap = engine::FrameLimits::CapFor(*options.seconds, options.frameTime);
    }
    return limits;
}

std::optional<int> ParseOptions(int argc, char** argv, Options& out) {
    CLI::App cli{"buggy: off-road buggy racing"};
    cli.add_flag("--headless", out.headless, "Run the game loop without a window");
    auto* frames = cli.add_option("--frames", out.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
    auto* seconds = cli.add_option("--seconds", out.seconds, "Stop after this much game time")->check(CLI::PositiveNumber);
    frames->excludes(seconds);
    cli.add_option("--frame-time", out.frameTime, "Fixed frame time, in seconds (the window runs at the same step)")
        ->check(CLI::Range(1e-4, 1.0));
    cli.add_option("--seed", out.seed, "Seed of the run's random numbers");
    std::string dataDir;
    cli.add_option("--data-dir", dataDir, "Folder of the settings and save record");
    cli.add_option("--scene", out.scene, "Start in this scene instead of the boot scene");
    cli.add_option("--log-level", out.logLevel, "debug, info, warning, error or off")
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
    cli.add_option("--race", out.race, "Go straight to a race: forest:1 .. forest:6, desert:1 .. desert:6");
    cli.add_option("--buggy", out.buggy, "Race with this buggy (0-3) instead of the selected one, for this run only");
    cli.add_option("--laps", out.laps, "Laps of the race (at least 1; the race's own 3 without it)");
    cli.add_flag("--autopilot", out.autopilot, "Let the autopilot drive the player's buggy");
    auto* shot = cli.add_option("--screenshot", out.screenshot, "Write a PNG of the frame at --screenshot-at, then exit");
    auto* shotAt = cli.add_option("--screenshot-at", out.screenshotAt, "Game time of the screenshot, in seconds (default 0)")
                       ->check(CLI::NonNegativeNumber);
    shotAt->needs(shot);
    cli.add_option("--input-script", out.inputScript, "Play timed input from this file (see the README)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s", cli.help().c_str());
        return 0;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        if (!what.empty() && what.back() == '\n') what.pop_back();
        std::fprintf(stderr, "buggy: %s (see --help)\n", what.c_str());
        return 2;
    }
    out.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    return std::nullopt;
}

}  // namespace app
