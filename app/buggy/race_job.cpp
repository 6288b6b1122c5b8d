#include "app/buggy/race_job.h"
#include "app/buggy/standstill_watch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cars/autopilot.h"
#include "core/game_data.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "platform/core/engine.h"
#include "platform/json/writer.h"
#include "platform/ui/ui.h"
#include "race/hud/hud_popups.h"
#include "race/race_manager.h"
#include "race/finish_rewards.h"

using namespace engine;

namespace app {
namespace {

// A race that has not ended after this much game time is reported as unfinished.
constexpr float kMaxRaceSeconds = 15.0f * 60.0f;
// Once the player is through, the others get this long to cross the line too.
constexpr float kGraceAfterPlayer = 180.0f;

std::string FormatTime(float seconds) { return Velomark::TimeFormatter(seconds); }

const Velomark::Racer_Detail* PlayerDetail(const Velomark::Race_Manager& manager) {
    for (const auto& d : manager.ListRacers)
        if (d && d->IsPlayer()) return d.get();
    return nullptr;
}

bool AllFinished(const Velomark::Race_Manager& manager, bool includePlayer) {
    if (manager.ListRacers.empty()) return false;
    for (const auto& d : manager.ListRacers) {
        if (!d || d->RacerDestroyed()) continue;
        if (d->IsPlayer() && !includePlayer) continue;
        if (!d->RacerFinished()) return false;
    }
    return true;
}

void PrintResults(const Velomark::Race_Manager& manager) {
    std::vector<const Velomark::Racer_Detail*> rows;
    for (const auto& d : manager.ListRacers)
        if (d) rows.push_back(d.get());
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Velomark::Racer_Detail* a, const Velomark::Racer_Detail* b) { return a->RacerStanding() < b->RacerStanding(); });
    for (const Velomark::Racer_Detail* d : rows) {
        const std::string time = d->RacerFinished() ? FormatTime(d->RacerTotalTime()) : std::string("--:--");
        const std::string best = d->RacerBestTime() > 0.0f ? FormatTime(d->RacerBestTime()) : std::string("--:--");
        std::printf("%d. %s  time %s  best lap %s%s\n", int(d->RacerStanding()), d->RacerName().c_str(), time.c_str(),
                    best.c_str(), d->IsPlayer() ? "  (you)" : "");
    }
}

}  // namespace

std::optional<RaceRequest> ParseRaceRequest(const std::string& race, std::optional<int> buggy, int laps,
                                            bool autopilot, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<RaceRequest> {
        if (error) *error = why;
        return std::nullopt;
    };
    const size_t colon = race.find(':');
    if (colon == std::string::npos) return fail("--race takes ENV:TRACK, e.g. forest:1 or desert:4");
    RaceRequest r;
    const std::string env = race.substr(0, colon);
    if (env == "forest") {
        r.environment = 0;
    } else if (env == "desert") {
        r.environment = 1;
    } else {
        return fail("unknown environment '" + env + "' (forest or desert)");
    }
    const std::string track = race.substr(colon + 1);
    if (track.size() != 1 || track[0] < '1' || track[0] > '6') return fail("track '" + track + "' is outside 1-6");
    r.track = track[0] - '0';
    if (buggy && (*buggy < 0 || *buggy > 3)) return fail("buggy " + std::to_string(*buggy) + " is outside 0-3");
    if (laps < 1) return fail("laps must be at least 1");
    r.buggy = buggy;
    r.laps = laps;
    r.autopilot = autopilot;
    return r;
}

std::string RaceSceneName(const RaceRequest& request) {
    if (request.environment == 0) {
        if (request.track == 1) return "ForestBeachEnv";
        if (request.track <= 3) return "ForestBeachEnvTrack" + std::to_string(request.track);
        return "ForestBeachEnvNightNew";
    }
    return request.track <= 3 ? "desert_01" : "desert_02night";
}

// The path UI::Click takes: object names from the scene root down.
static std::string PathOf(const Transform& t) {
    std::string path = t.gameObject().name();
    for (const Transform* p = t.parent(); p; p = p->parent()) path = p->gameObject().name() + "/" + path;
    return path;
}

void TapThroughTutorial() {
    // The freeze starts as the loading cover goes; until then the button is under it.
    if (Time::timeScale() != 0.0f) return;
    const Velomark::HudTutorial* tutorial = FindObjectOfType<Velomark::HudTutorial>();
    if (!tutorial || !tutorial->WillRun()) return;
    const GameObject* next = tutorial->nextBtn.Get();
    if (!next || !next->activeInHierarchy()) return;
    if (UI::Click(PathOf(next->transform()))) Log::Info("Race job: tapped the first-race tutorial on");
}

bool StartRace(Runtime& runtime, const RaceRequest& request) {
    // The selections the menu would have written before loading the race.
    GameData::selectedEnvironment = request.environment;
    GameData::trackNo = request.track - 1;
    GameData::isDay = request.track <= 3;
    GlobalVariables::FORREST_SCENE_SELECTED = request.environment == 0;
    GlobalVariables::DESERT_SCENE_SELECTED = request.environment == 1;
    Constants::isMultiplayerSelected = false;
    RewardProperties& progression = RewardProperties::Instance();
    if (request.environment == 0) {
        progression.SetTrackSelected(request.track);
    } else {
        progression.SetDesertTrackSelected(request.track);
    }
    if (request.buggy) progression.SetBuggySelected(*request.buggy);

    const std::string scene = RaceSceneName(request);
    if (!runtime.LoadSceneNow(scene)) {
        std::fprintf(stderr, "buggy: the race scene '%s' could not be loaded\n", scene.c_str());
        return false;
    }
    // Drives the player's car through the HUD's controls; without it nobody does, and the race
    // ends when the rivals are through.
    if (request.autopilot) GameObject::Create("Autopilot").AddComponent<cars::Autopilot>();
    return true;
}

void RaceLaps::Update(const RaceRequest& request) {
    if (set_) return;
    if (!manager_) manager_ = FindObjectOfType<Velomark::Race_Manager>();
    Velomark::Race_Manager* m = manager_.Get();
    if (!m || !m->IsRaceReady) return;
    m->RaceLaps = request.laps;
    set_ = true;
}

int RunRaceJob(Runtime& runtime, const RaceRequest& request, float dt) {
    RewardProperties& progression = RewardProperties::Instance();
    const int storedBuggy = progression.GetBuggySelected();
    if (!StartRace(runtime, request)) return 1;

    RaceLaps lapsOverride;
    float playerFinishedAt = -1.0f;
    Ref<Velomark::Race_Manager> manager;
    StandstillWatch standstill;
    int frames = 0;
    // Frames as well as game time: a race frozen for good must still end.
    const int maxFrames = static_cast<int>(2.0f * kMaxRaceSeconds / dt);
    while (Time::time() < kMaxRaceSeconds && frames < maxFrames) {
        runtime.RunFrame(dt);
        ++frames;
        TapThroughTutorial();
        if (!manager) manager = FindObjectOfType<Velomark::Race_Manager>();
        Velomark::Race_Manager* m = manager.Get();
        if (!m) continue;
        lapsOverride.Update(request);
        standstill.Update(*m, Time::time());
        const Velomark::Racer_Detail* player = PlayerDetail(*m);
        if (player && player->RacerFinished() && playerFinishedAt < 0.0f) playerFinishedAt = Time::time();
        if (AllFinished(*m, true)) break;
        if (playerFinishedAt >= 0.0f && Time::time() - playerFinishedAt > kGraceAfterPlayer) break;
        // Without the autopilot the player may never finish; the race ends with the rivals.
        if (!request.autopilot && AllFinished(*m, false) && m->IsRaceStarted) break;
    }

    Velomark::Race_Manager* m = manager.Get();
    const Velomark::Racer_Detail* player = m ? PlayerDetail(*m) : nullptr;
    if (m) PrintResults(*m);
    Log::Info("Longest standstill before the finish: " + standstill.Summary());
    char simulated[96];
    std::snprintf(simulated, sizeof simulated, "Race job: %.1f s simulated in %d frames", double(Time::time()), frames);
    Log::Info(simulated);
    // Let the finish handler pay out and save before the summary reads the record.
    for (int i = 0; i < 10; ++i) runtime.RunFrame(dt);

    json::Writer w;
    w.BeginObject();
    w.Key("finished").Bool(player && player->RacerFinished());
    w.Key("place").Int(player ? int(player->RacerStanding()) : 0);
    w.Key("time").Float(player && player->RacerFinished() ? player->RacerTotalTime() : 0.0f);
    w.Key("coins").Int(GameData::data().coins);
    w.Key("score").Int(GameData::data().score);
    w.EndObject();
    std::printf("%s\n", w.Take().c_str());
    std::fflush(stdout);

    if (request.buggy) progression.SetBuggySelected(storedBuggy);
    return 0;
}

}  // namespace app
