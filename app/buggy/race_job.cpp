#include "app/buggy/race_job.h"
#include "app/buggy/standstill_watch.h"

#include <algorithm>
#include <cstdio>

#include "cars/autopilot.h"
#include "core/game_data.h"
#include "core/shared_state.h"
#include "content/scenes/race_tracks.h"
#include "content/scenes/scene_list.h"
#include "platform/core/engine.h"
#include "platform/core/frame_loop.h"
#include "platform/json/writer.h"
#include "platform/prefs/prefs.h"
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
// The finish handler pays out this long after the player's finish at the latest.
constexpr double kPayoutWait = 1.0;

std::string FormatTime(float seconds) { return Velomark::TimeFormatter(seconds); }

// Null when no racer in the list is the player, as before the list is filled; callers must check.
const Velomark::Racer_Detail* PlayerDetail(const Velomark::Race_Manager& manager) {
    for (const auto& d : manager.ListRacers)
        if (d && d->IsPlayer()) return d.get();
    return nullptr;
}

// An empty list counts as not finished, so a race whose cars are not there yet does not end at
// once. Empty slots and destroyed racers are skipped, so a wreck cannot hold the race open. If
// everything is skipped the answer is true, for example when the player is alone and includePlayer
// is false.
bool AllFinished(const Velomark::Race_Manager& manager, bool includePlayer) {
    if (manager.ListRacers.empty()) return false;
    for (const auto& d : manager.ListRacers) {
        if (!d || d->RacerDestroyed()) continue;
        if (d->IsPlayer() && !includePlayer) continue;
        if (!d->RacerFinished()) return false;
    }
    return true;
}

}  // namespace

// Prints rows such as "2. AI Player 2  time --:--  best lap --:--". The benchmark finds a row by
// its leading digit and the two spaces before "time", so a change of format must be made there
// too.
void PrintResults(const Velomark::Race_Manager& manager) {
    std::vector<const Velomark::Racer_Detail*> rows;
    for (const auto& d : manager.ListRacers)
        if (d) rows.push_back(d.get());
    // Stable, so racers with equal standings keep their order in the list.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Velomark::Racer_Detail* a, const Velomark::Racer_Detail* b) { return a->RacerStanding() < b->RacerStanding(); });
    for (const Velomark::Racer_Detail* d : rows) {
        const std::string time = d->RacerFinished() ? FormatTime(d->RacerTotalTime()) : std::string("--:--");
        const std::string best = d->RacerBestTime() > 0.0f ? FormatTime(d->RacerBestTime()) : std::string("--:--");
        std::printf("%d. %s  time %s  best lap %s%s\n", int(d->RacerStanding()), d->RacerName().c_str(), time.c_str(),
                    best.c_str(), d->IsPlayer() ? "  (you)" : "");
    }
}

std::optional<RaceRequest> ParseRaceRequest(const std::string& race, std::optional<int> buggy, std::optional<int> laps,
                                            bool autopilot, std::string* error) {
    std::string why;
    std::optional<core::RaceSelection> selection = core::ParseRaceKey(race, &why);
    if (!selection) {
        if (error) *error = "--race: " + why;
        return std::nullopt;
    }
    selection->buggy = buggy;
    selection->laps = laps;
    if (!core::CheckSelection(*selection, core::RaceCatalogue::Game(), &why)) {
        if (error) *error = why;
        return std::nullopt;
    }
    return RaceRequest{*selection, autopilot};
}

// The path UI::Click takes: object names from the scene root down.
static std::string PathOf(const Transform& t) {
    std::string path = t.gameObject().name();
    // Each parent goes in front, so a Next button in a Panel under Hud gives "Hud/Panel/Next".
    for (const Transform* p = t.parent(); p; p = p->parent()) path = p->gameObject().name() + "/" + path;
    return path;
}

// Can be called on every frame: it returns early unless game time is frozen, a tutorial is due and
// its button is showing. It taps at most once per call, so several pages take several frames.
void TapThroughTutorial() {
    // The freeze starts as the loading cover goes; until then the button is under it.
    if (Time::timeScale() != 0.0f) return;
    const Velomark::HudTutorial* tutorial = FindObjectOfType<Velomark::HudTutorial>();
    if (!tutorial || !tutorial->WillRun()) return;
    const GameObject* next = tutorial->nextBtn.Get();
    if (!next || !next->activeInHierarchy()) return;
    if (UI::Click(PathOf(next->transform()))) Log::Info("Race job: tapped the first-race tutorial on");
}

int PutAutopilotInMenuRaces() {
    return SceneManager::AddSceneLoaded([](Scene loaded, LoadSceneMode mode) {
        if (mode == LoadSceneMode::Single && core::RaceCatalogue::Game().IsRaceScene(loaded.name())) {
            GameObject::Create("Autopilot").AddComponent<cars::Autopilot>();
        }
    });
}

int StartRace(Runtime& runtime, const RaceRequest& request) {
    const core::CatalogueRace* race = core::SelectRace(request.selection);
    if (!race) {
        std::fprintf(stderr, "buggy: the race catalogue has no race %s\n", request.selection.Key().c_str());
        return kExitRefused;
    }
    // The track is read before the scene: a layout that is refused ends the run here, with its
    // error, rather than leaving a scene without a race. The scene's build reuses what was read.
    content::tracks::TrackError layoutError;
    if (!content::LoadTrackOnce(race->layout, &layoutError)) {
        std::fprintf(stderr, "buggy: the track of %s was refused: %s\n", request.selection.Key().c_str(),
                     layoutError.ToString().c_str());
        return kExitRefused;
    }
    // Drives the player's car through the HUD's controls; without it nobody does, and the race
    // ends when the rivals are through. Put in every time the race scene loads, so a restart of
    // the race (the pause screen's or the end panel's button) is raced as the first one was; the
    // laps and the buggy stay chosen for the run (core/race_selection).
    if (request.autopilot) {
        SceneManager::AddSceneLoaded([scene = race->scene](Scene loaded, LoadSceneMode mode) {
            if (mode == LoadSceneMode::Single && loaded.name() == scene) {
                GameObject::Create("Autopilot").AddComponent<cars::Autopilot>();
            }
        });
    }
    if (!content::LoadFirstScene(runtime, race->scene)) {
        std::fprintf(stderr, "buggy: the race scene %s of %s is not a scene of the game\n", race->scene.c_str(),
                     request.selection.Key().c_str());
        return kExitRefused;
    }
    return kExitDone;
}

namespace {

// What the job follows of one race; a restart starts another.
struct RaceWatch {
    Ref<Velomark::Race_Manager> manager;
    float playerFinishedAt = -1.0f;
    StandstillWatch standstill;
};

// The record is stored once the finish handler has paid out; what the summary reports as coins is
// only the player's if this save went through.
bool StoreTheRecord() {
    const bool saved = Prefs::Save();
    return saved && !Prefs::Current().LastSaveFailed();
}

}  // namespace

int RunRaceJob(Runtime& runtime, const RaceRequest& request, float dt) {
    if (const int refused = StartRace(runtime, request); refused != kExitDone) return refused;

    RaceWatch watch;
    bool followed = false;
    int restarts = 0;
    FrameLoop loop;
    loop.afterFrame = [&] {
        TapThroughTutorial();
        if (!watch.manager) {
            Velomark::Race_Manager* found = FindObjectOfType<Velomark::Race_Manager>();
            if (!found) return true;
            // The manager followed so far is gone: the race was restarted, and the job follows the new one.
            if (followed) {
                ++restarts;
                Log::Info("Race job: the race was restarted; following the new race");
            }
            followed = true;
            watch = RaceWatch{};
            watch.manager = found;
        }
        Velomark::Race_Manager* m = watch.manager.Get();
        watch.standstill.Update(*m, Time::time());
        const Velomark::Racer_Detail* player = PlayerDetail(*m);
        if (player && player->RacerFinished() && watch.playerFinishedAt < 0.0f) watch.playerFinishedAt = Time::time();
        if (AllFinished(*m, true)) return false;
        if (watch.playerFinishedAt >= 0.0f && Time::time() - watch.playerFinishedAt > kGraceAfterPlayer) return false;
        // Without the autopilot the player may never finish; the race ends with the rivals.
        return request.autopilot || !AllFinished(*m, false) || !m->IsRaceStarted;
    };
    FrameLimits limits;
    limits.gameSeconds = kMaxRaceSeconds;
    // Frames as well as game time: a race frozen for good must still end.
    limits.frameCap = FrameLimits::CapFor(kMaxRaceSeconds, dt);
    const int frames = static_cast<int>(loop.Run(runtime, dt, limits).frames);

    Velomark::Race_Manager* m = watch.manager.Get();
    const Velomark::Racer_Detail* player = m ? PlayerDetail(*m) : nullptr;
    if (m) PrintResults(*m);
    Log::Info("Longest standstill before the finish: " + watch.standstill.Summary());
    char simulated[96];
    std::snprintf(simulated, sizeof simulated, "Race job: %.1f s simulated in %d frames", double(Time::time()), frames);
    Log::Info(std::string(simulated) + (restarts > 0 ? "; the race was restarted " + std::to_string(restarts) + " time(s)" : ""));
    // Let the finish handler pay out and save before the summary reads the record: it does so a
    // moment after the player's finish, which may be the very frame the race ended on when the
    // player came in last.
    const double paidBy = watch.playerFinishedAt >= 0.0f ? double(watch.playerFinishedAt) + kPayoutWait : Time::time();
    const long payoutCap = FrameLimits::CapFor(kPayoutWait, dt);
    for (long i = 0; i < 10 || (Time::time() < paidBy && i < payoutCap); ++i) runtime.RunFrame(dt);
    const bool saved = StoreTheRecord();

    json::Writer w;
    w.BeginObject();
    w.Key("finished").Bool(player && player->RacerFinished());
    w.Key("place").Int(player ? int(player->RacerStanding()) : 0);
    w.Key("time").Float(player && player->RacerFinished() ? player->RacerTotalTime() : 0.0f);
    w.Key("coins").Int(GameData::data().coins);
    w.Key("coinsPicked").Int(Constants::coinsCollected);
    w.Key("score").Int(GameData::data().score);
    w.Key("saved").Bool(saved);
    w.EndObject();
    std::printf("%s\n", w.Take().c_str());
    std::fflush(stdout);
    if (!saved) {
        std::fprintf(stderr, "buggy: the record could not be saved to %s: the coins and score above were not stored\n",
                     Prefs::Current().FilePath().string().c_str());
        return kExitFailed;
    }
    return kExitDone;
}

}  // namespace app
