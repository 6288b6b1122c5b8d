/*
 * Turns argv into an Options in two stages. CLI11 first matches names and conflicts, writing flags
 * and plain strings straight into the caller's Options and the numeric values as text into a
 * RawOptions. Three checks then run in a fixed order over the result, and the first that fails
 * ends parsing with one line on stderr and the refused status. On a refusal the Options may
 * therefore be partly filled and should not be used. RunLimits later turns the accepted numbers
 * into the limits the frame loop runs under.
 */
#include "app/buggy/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "app/buggy/option_numbers.h"

namespace app {

namespace {

// Written out by hand and shown under the option list by --help, so a change to the kExit
// constants has to be repeated here.
constexpr const char* kExitStatuses =
    "Exit status: 0 done; 1 failed at run time (the race's record could not be saved, the screenshot\n"
    "was not taken or could not be written); 2 refused input (a bad command line, an input script,\n"
    "race or track file the game will not read, or no display for the window).\n";

// Every option's text as given; each is checked and converted once parsing is through.
struct RawOptions {
    // Kept as strings so that CLI11 accepts any text and the strict digit and range rules of
    // option_numbers.h decide. CLI11 holds references to these fields, so the struct has to
    // outlive the parse.
    std::string frames, seconds, frameTime, seed, screenshotAt, buggy, laps, players;
    std::string dataDir;
};

// Converts and range-checks the numbers; false with the one-line reason in *error.
bool ConvertNumbers(const CLI::App& cli, const RawOptions& raw, Options& out, std::string* error) {
    // Asks whether the option appeared, not whether its text is empty, so an option left out keeps
    // the default already in Options. get_option throws for a name that was never registered, so
    // the names here must match those in ParseOptions.
    auto given = [&](const char* name) { return cli.get_option(name)->count() > 0; };
    if (given("--frames")) {
        const auto v = ParseWholeOption("--frames", raw.frames, 1, kMaxFrames, error);
        if (!v) return false;
        // The range check comes before the cast: 100000000 fits even a 32-bit long, so nothing is
        // cut off.
        out.frames = static_cast<long>(*v);
    }
    if (given("--seconds")) {
        // The lower bound is open: 0 seconds is refused here, while --screenshot-at below accepts
        // 0 as the first frame.
        const auto v = ParseNumberOption("--seconds", raw.seconds, 0.0, true, kMaxSeconds, "seconds", error);
        if (!v) return false;
        out.seconds = *v;
    }
    if (given("--frame-time")) {
        const auto v = ParseNumberOption("--frame-time", raw.frameTime, kMinFrameTime, false, kMaxFrameTime, "seconds", error);
        if (!v) return false;
        out.frameTime = *v;
    }
    if (given("--seed")) {
        // Any 64-bit value is a valid seed, so the upper bound is the type's own maximum, and the
        // message writes it as 2^64-1 instead of twenty digits.
        const auto v = ParseWholeOption("--seed", raw.seed, 0, std::numeric_limits<std::uint64_t>::max(), error, "2^64-1");
        if (!v) return false;
        out.seed = *v;
    }
    if (given("--screenshot-at")) {
        const auto v = ParseNumberOption("--screenshot-at", raw.screenshotAt, 0.0, false, kMaxSeconds, "seconds", error);
        if (!v) return false;
        out.screenshotAt = *v;
    }
    if (given("--buggy")) {
        const auto v = ParseWholeOption("--buggy", raw.buggy, 0, 3, error);
        if (!v) return false;
        out.buggy = static_cast<int>(*v);
    }
    if (given("--laps")) {
        const auto v = ParseWholeOption("--laps", raw.laps, 1, kMaxLaps, error);
        if (!v) return false;
        out.laps = static_cast<int>(*v);
    }
    if (given("--players")) {
        const auto v = ParseWholeOption("--players", raw.players, 2, 7, error);
        if (!v) return false;
        out.players = static_cast<int>(*v);
    }
    return true;
}

// The online options stand only with --online, and --online only headless: the window goes
// online through the menus.
bool CheckOnlineOptions(const Options& out, std::string* error) {
    if (out.online.empty()) {
        // players is tested for being present, not for its value. --rooms is not among these, so
        // it is accepted without --online.
        if (!out.privateCode.empty() || out.hostPrivate || out.players) {
            *error = "--private, --host-private and --players go with --online";
            return false;
        }
    } else {
        if (!out.headless) {
            *error = "--online is a headless job (add --headless); the window goes online through the menus";
            return false;
        }
        if (!out.race.empty()) {
            *error = "--online and --race are two different jobs; give one";
            return false;
        }
    }
    // Only reached with players set when --online is given too, since the branch above has already
    // refused the other case.
    if (out.players && !out.hostPrivate) {
        *error = "--players goes with --host-private";
        return false;
    }
    if (!out.privateCode.empty()) {
        size_t characters = 0;
        // Counts UTF-8 characters, not bytes, by skipping continuation bytes (binary 10xxxxxx).
        // For the bytes C3 A9, C3 & C0 is C0 and counts, A9 & C0 is 80 and does not, so the pair
        // is one character.
        for (unsigned char c : out.privateCode) characters += (c & 0xC0) != 0x80;
        if (characters != 6) {
            *error = "--private: a room code has 6 characters, not " + EchoValue(out.privateCode);
            return false;
        }
    }
    // Parsed only to refuse a bad address early; the split result is dropped and out.rooms keeps
    // the text.
    if (!out.rooms.empty() && !ParseRoomsAddress(out.rooms, error)) return false;
    return true;
}

// A name or a path given as "" would quietly mean the default; it is refused instead.
bool NoEmptyValues(const CLI::App& cli, std::string* error) {
    for (const char* name : {"--race", "--data-dir", "--scene", "--screenshot", "--input-script", "--accounts", "--social",
                             "--online", "--rooms", "--private"}) {
        const CLI::Option* option = cli.get_option(name);
        // An option that was not given is skipped, because an empty string is then simply its
        // default.
        if (option->count() == 0) continue;
        const std::vector<std::string> values = option->as<std::vector<std::string>>();
        if (std::any_of(values.begin(), values.end(), [](const std::string& v) { return v.empty(); })) {
            *error = std::string(name) + " must not be empty";
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<RoomsAddress> ParseRoomsAddress(const std::string& text, std::string* error) {
    // Splits at the last colon, so a host may contain colons itself: "::1:7000" gives host "::1"
    // and port 7000. A colon in first place means there is no host and is refused.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        *error = "--rooms: give HOST:PORT, not " + EchoValue(text);
        return std::nullopt;
    }
    const auto port = ParseWholeOption("--rooms port", std::string_view(text).substr(colon + 1), 1, 65535, error);
    if (!port) return std::nullopt;
    return RoomsAddress{text.substr(0, colon), static_cast<int>(*port)};
}

std::filesystem::path DefaultDataDir() {
    // A variable that is set but empty counts as unset, so the path never starts from an empty
    // base. With XDG_DATA_HOME=/data the result is /data/buggy.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "buggy";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "buggy";
    // With neither variable usable, the folder is relative to the directory the game was started
    // in.
    return std::filesystem::path(".") / "buggy-data";
}

engine::FrameLimits RunLimits(const Options& options) {
    engine::FrameLimits limits;
    limits.frames = options.frames;
    // Keeps the tightest cap; a frameCap of 0 or less means none is set yet. At 1/60 s a frame,
    // --seconds 10 takes 600 frames and --screenshot-at 2 takes 120; with caps of about twice
    // that, 1200 and 240, the 240 stays.
    auto capAt = [&](long cap) { limits.frameCap = limits.frameCap > 0 ? std::min(limits.frameCap, cap) : cap; };
    if (options.seconds) {
        limits.gameSeconds = *options.seconds;
        capAt(engine::FrameLimits::CapFor(*options.seconds, options.frameTime));
    }
    // A shot at 0 s is taken on the first frame; the cap still leaves it two.
    if (!options.screenshot.empty()) {
        // Raising the time to at least one frame keeps a shot at 0 s from asking for a cap on no
        // time at all.
        capAt(engine::FrameLimits::CapFor(std::max(options.screenshotAt, options.frameTime), options.frameTime));
    }
    return limits;
}

std::optional<int> ParseOptions(int argc, char** argv, Options& out) {
    CLI::App cli{"buggy: off-road buggy racing"};
    cli.footer(kExitStatuses);
    RawOptions raw;
    cli.add_flag("--headless", out.headless, "Run the game loop without a window");
    auto* frames = cli.add_option("--frames", raw.frames, "Stop after this many frames (1 to 100000000)")->type_name("N");
    auto* seconds = cli.add_option("--seconds", raw.seconds,
                                   "Stop after this much game time, in seconds (at most 86400, a day); a frozen game "
                                   "stops at twice the frames it takes")
                        ->type_name("S");
    // CLI11 applies an exclusion both ways, so one call covers either order on the command line.
    frames->excludes(seconds);
    cli.add_option("--frame-time", raw.frameTime,
                   "Fixed frame time, in seconds, 0.0001 to 1 (default 1/60; the window runs at the same step)")
        ->type_name("S");
    cli.add_option("--seed", raw.seed, "Seed of the run's random numbers, a whole number 0 to 2^64-1 (default 1)")
        ->type_name("N");
    cli.add_option("--data-dir", raw.dataDir, "Folder of the settings and save record");
    cli.add_option("--scene", out.scene, "Start in this scene instead of the boot scene");
    cli.add_option("--log-level", out.logLevel, "debug, info, warning, error or off")
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
    cli.add_option("--race", out.race, "Go straight to a race: forest:1 .. forest:6, desert:1 .. desert:6");
    cli.add_option("--buggy", raw.buggy, "Race with this buggy (0-3) instead of the selected one, for this run only")
        ->type_name("N");
    cli.add_option("--laps", raw.laps, "Laps of the race, 1 to 99 (the race's own 3 without it)")->type_name("N");
    cli.add_flag("--autopilot", out.autopilot, "Let the autopilot drive the player's buggy: in the --race, or without it in every race the menus start");
    auto* shot = cli.add_option("--screenshot", out.screenshot,
                                "Write a PNG of the frame at --screenshot-at, then exit; a run that cannot get there "
                                "(the game frozen) stops at twice the frames it takes, with status 1");
    auto* shotAt = cli.add_option("--screenshot-at", raw.screenshotAt,
                                  "Game time of the screenshot, in seconds, 0 to 86400 (default 0)")
                       ->type_name("S");
    // One-way: --screenshot alone is fine and uses time 0, but a time without a file to write is
    // refused.
    shotAt->needs(shot);
    cli.add_option("--input-script", out.inputScript, "Play timed input from this file (see the README)");
    cli.add_option("--accounts", out.accounts,
                   "The accounts service as HOST:PORT (default: one started in-process on the data folder)");
    cli.add_option("--social", out.social, "The social stand-in service as HOST:PORT");
    cli.add_option("--online", out.online,
                   "Headless online race: join a public room for forest:1 .. desert:6 (or a private one), race, "
                   "print the standings");
    cli.add_option("--rooms", out.rooms, "The rooms service at HOST:PORT (default: the game starts its own)");
    auto* privateCode = cli.add_option("--private", out.privateCode, "With --online: join the private room of this 6-digit code");
    auto* host = cli.add_flag("--host-private", out.hostPrivate, "With --online: host a private room and print its code");
    privateCode->excludes(host);
    cli.add_option("--players", raw.players,
                   "With --host-private: start the race once this many players (2-7, default 2) are in")
        ->type_name("N");
    std::string error;
    try {
        // CallForHelp is itself a ParseError in CLI11, so its handler has to come first; otherwise
        // --help would end as refused input.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s", cli.help().c_str());
        return kExitDone;
    } catch (const CLI::ParseError& e) {
        // Trailing newlines are dropped before the inner ones become spaces, so the message does
        // not end in blanks.
        error = e.what();
        while (!error.empty() && error.back() == '\n') error.pop_back();
        for (char& c : error) c = c == '\n' || c == '\r' ? ' ' : c;  // one line, whatever the value held
        std::fprintf(stderr, "buggy: %s (see --help)\n", error.c_str());
        return kExitRefused;
    }
    // The order matters: CheckOnlineOptions reads out.players, which ConvertNumbers fills. Run the
    // other way round, --players without --online would pass unnoticed.
    if (!NoEmptyValues(cli, &error) || !ConvertNumbers(cli, raw, out, &error) || !CheckOnlineOptions(out, &error)) {
        std::fprintf(stderr, "buggy: %s\n", error.c_str());
        return kExitRefused;
    }
    // An explicit empty --data-dir was refused above, so empty text here can only mean the option
    // was not given.
    out.dataDir = raw.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(raw.dataDir);
    return std::nullopt;
}

}  // namespace app
