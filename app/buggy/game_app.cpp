#include "app/buggy/game_app.h"

#include "app/buggy/input_script_file.h"
#include "app/buggy/online_services.h"
#include "app/buggy/online_job.h"
#include "app/buggy/race_job.h"
#include "app/buggy/window_app.h"

#include <atomic>
#include <csignal>
#include <cstdio>

#include "content/scenes/scene_list.h"
#include "core/game_data.h"
#include "online/account_links.h"
#include "platform/core/engine.h"
#include "platform/core/frame_loop.h"
#include "platform/prefs/prefs.h"
#include "platform/share/desktop_share_sheet.h"
#include "platform/view/window.h"

using namespace engine;

namespace app {
namespace {

std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop = true; }

// A new data folder gets the default settings and record at once, so every later run (and the
// services that mirror the record) starts from a stored state.
void StoreFirstRunDefaults() {
    if (Prefs::HasKey(GameData::DATAKEY)) return;
    GameData::SaveSettings();
    GameData::data().SaveLocal();
    if (Prefs::Current().LastSaveFailed()) {
        Log::Warning("First run: the default settings and save record could not be stored");
    } else {
        Log::Info("First run: stored the default settings and save record");
    }
}

void LogStartState() {
    const GameData::Data& d = GameData::data();
    Log::Info("Settings: controls " + std::to_string(GameData::controlsType) + ", sound " +
              (GameData::isSound ? "on" : "off") + ", music " + (GameData::isMusic ? "on" : "off"));
    Log::Info("Save record: score " + std::to_string(d.score) + ", coins " + std::to_string(d.coins));
}

// Runs from the first scene (or the one asked for) for the frames or game time asked for, or
// until a signal asks the game to stop.
int RunScenes(Runtime& runtime, const Options& options) {
    if (!content::LoadFirstScene(runtime, options.scene)) {
        std::fprintf(stderr, "buggy: there is no scene named '%s'\n", options.scene.c_str());
        return 2;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    FrameLoop loop;
    loop.beforeFrame = [] { return !g_stop; };
    if (options.autopilot) {
        loop.afterFrame = [] {
            TapThroughTutorial();
            return true;
        };
    }
    const FrameLoopResult run = loop.Run(runtime, static_cast<float>(options.frameTime), RunLimits(options));
    Log::Info("Stopped after " + std::to_string(run.frames) + " frames (" + std::to_string(Time::time()) +
              " s of game time)");
    return 0;
}

// The race options stand only with --race; a bad value is a one-line message and status 2.
std::optional<int> CheckRaceOptions(const Options& options, std::optional<RaceRequest>& race) {
    if (options.race.empty()) {
        if (options.buggy || options.laps) {
            std::fprintf(stderr, "buggy: --buggy and --laps go with --race\n");
            return 2;
        }
        return std::nullopt;
    }
    std::string why;
    race = ParseRaceRequest(options.race, options.buggy, options.laps, options.autopilot, &why);
    if (!race) {
        std::fprintf(stderr, "buggy: %s\n", why.c_str());
        return 2;
    }
    return std::nullopt;
}

}  // namespace

int RunGame(const Options& options) {
    LogLevel level = LogLevel::Info;
    Log::ParseLevel(options.logLevel, level);
    Log::SetConsoleLevel(level);

    std::optional<RaceRequest> race;
    if (auto code = CheckRaceOptions(options, race)) return *code;
    std::optional<OnlineRequest> online;
    if (!options.online.empty()) {
        std::string why;
        online = ParseOnlineRequest(options, &why);
        if (!online) {
            std::fprintf(stderr, "buggy: %s\n", why.c_str());
            return 2;
        }
    }
    if (options.headless && !options.screenshot.empty()) {
        std::fprintf(stderr, "buggy: --screenshot draws a frame and needs the window (SDL_VIDEODRIVER=offscreen draws without a display)\n");
        return 2;
    }
    std::optional<InputScript> script;
    if (!options.inputScript.empty()) {
        script = ReadInputScriptFile(options.inputScript);
        if (!script) return 2;
    }
    std::unique_ptr<Window> window;
    if (!options.headless) {
        window = OpenGameWindow(options);
        if (!window) return 2;
    }

    Random::InitState(options.seed);
    if (!Prefs::Open(options.dataDir)) {
        // Another game on the same folder would save over this one's record: one of them must stop.
        if (Prefs::LastOpenError() == PrefsStore::OpenError::InUse) {
            std::fprintf(stderr, "buggy: the data folder %s is in use by another running game\n", options.dataDir.c_str());
            return 1;
        }
        std::fprintf(stderr, "buggy: cannot use the data folder %s\n", options.dataDir.c_str());
        return 2;
    }

    int code = 0;
    {
        const std::unique_ptr<OnlineServices> accountServices = OnlineServices::Start(options);
        Runtime runtime;
        content::RegisterContent(runtime);
        GameData::EnsureInitialized();
        StoreFirstRunDefaults();
        LogStartState();
        if (script) PlayInputScript(std::move(*script));
        // What the player shares (a private room's code) shows on a panel and is kept in the data folder.
        share::ShareSheet::Use(std::make_shared<share::DesktopShareSheet>(options.dataDir));
        // Without --race the autopilot drives every race the menus start.
        if (!race && options.autopilot) PutAutopilotInMenuRaces();
        if (!online) {
            // The menus' online races: the service given, else the game's own, started when a
            // lobby first connects.
            std::string why;
            SetUpRoomsConnection(options.rooms.empty() ? std::nullopt : ParseRoomsAddress(options.rooms, &why));
            // The signed-in player races under the account's name; invitations open the private lobby.
            Velomark::LinkAccountsToRooms();
        }
        if (online) {
            code = RunOnlineJob(runtime, *online, static_cast<float>(options.frameTime));
        } else if (window) {
            code = RunWindowed(runtime, *window, options, race);
        } else {
            code = race ? RunRaceJob(runtime, *race, static_cast<float>(options.frameTime)) : RunScenes(runtime, options);
        }
    }
    share::ShareSheet::Use(nullptr);
    // A clean shutdown writes what is still pending in the store.
    Prefs::Shutdown();
    return code;
}

}  // namespace app
