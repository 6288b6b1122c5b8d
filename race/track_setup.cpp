/*
 * Builds the chosen track and prepares the race manager before the race begins.
 * TrackManager::Awake creates the track, whose Track component creates the race scene, hands its
 * layout to the manager and places power-ups and coins. MultiplayerSetup::Start then writes the
 * laps, field and cars for the selected mode and switches the manager's object on.
 * RaceManagerStaticDataManager finds a manager by name, can give it the selected car, and starts
 * the race once the manager is ready.
 */
#include "race/track_setup.h"

#include "core/game_data.h"
#include "core/race_catalogue.h"
#include "core/race_selection.h"
#include "core/shared_state.h"
#include "race/layout_order.h"
#include "race/race_manager.h"

using engine::GameObject;
using engine::Log;
using engine::Transform;
using engine::Vector3;
using Velomark::Race_Manager;

void TrackManager::Awake() {
    // On a 60 Hz display, waiting for every second refresh gives 30 frames a second, the same as
    // the target below.
    FramePacing::vSyncCount = 2;
    FramePacing::targetFrameRate = 30;
    if (GameObject* camera = dummycamera.Get()) camera->SetActive(false);

    // The catalogue says which day track a track number races: tracks 4 to 6 are 1 to 3 at night.
    const int trackNo = GameData::trackNo;
    const int entry = core::RaceCatalogue::Game().TrackEntry(GameData::selectedEnvironment, trackNo);
    // The negative check has to come first, because the cast to size_t would turn -1 into a huge
    // index.
    if (entry < 0 || entry >= static_cast<int>(tracks.size()) || !tracks[static_cast<size_t>(entry)]) {
        Log::Warning("TrackManager: track number " + std::to_string(trackNo) + " has no track template; no track is built");
        return;
    }
    GameObject* created = engine::Instantiate(tracks[static_cast<size_t>(entry)]);
    track = created;
    if (!created) return;
    Track* layout = created->GetComponent<Track>();
    if (!layout) {
        Log::Warning("TrackManager: track '" + created->name() + "' has no Track component; the race gets no layout");
        return;
    }
    layout->InitPowerUpsAndCoins(scenePrefab, powerUpBoxesPrefab, coinPrefab);
}

// The scene comes first because the manager inside it receives the layout. Without a manager the
// boxes and coins are still placed, and a missing box template skips only the boxes.
void Track::InitPowerUpsAndCoins(const engine::Template& scenePrefab, const engine::Template& powerUpBoxesPrefab,
                                 const engine::Template& coinPrefab) {
    GameObject* created = engine::Instantiate(scenePrefab);
    scene = created;
    // The race manager's object stays switched off until MultiplayerSetup has written its settings.
    race_Manager = created ? created->GetComponentInChildren<Race_Manager>(true) : nullptr;
    if (Race_Manager* manager = race_Manager.Get()) {
        manager->Waypoints = wayPoints;
        manager->SpawnPoints = spawnPoints;
        manager->StartPoint = startPoint;
        manager->FinishPoint = finishPoint;
        // MultiplayerSetup::Start overwrites this lap count when it configures the same manager.
        manager->RaceLaps = Laps;
    } else {
        Log::Warning("Track: the race scene template holds no Race_Manager; the layout was not handed over");
    }

    if (Transform* container = powerUpContainer.Get()) {
        if (!powerUpBoxesPrefab) {
            Log::Warning("Track: no power-up box template; no boxes are placed");
        } else {
            const std::vector<Transform*> marks = Velomark::HierarchyOrder(*container);
            // Starts at 1, so the first entry of the hierarchy order gets no box.
            for (size_t i = 1; i < marks.size(); ++i) {
                engine::Instantiate(powerUpBoxesPrefab, marks[i]->position(), marks[i]->rotation());
            }
        }
    }

    GameObject* waypoints = wayPoints.Get();
    if (!waypoints) return;
    if (!coinPrefab) {
        Log::Warning("Track: no coin template; no coin rows are placed");
        return;
    }
    const std::vector<Transform*> entries = Velomark::HierarchyOrder(waypoints->transform());
    // Entry 0 gets no row; the first row is at entry kCoinRowEvery, then one at each further
    // multiple of it.
    for (size_t i = kCoinRowEvery; i < entries.size(); i += kCoinRowEvery) {
        const Transform& mark = *entries[i];
        GameObject* centre = engine::Instantiate(coinPrefab, mark.position() + Vector3(0.0f, kCoinHeight, 0.0f), mark.rotation());
        if (!centre) continue;
        // Together with the centre coin this makes a row of five, at -4, -2, 0, 2 and 4 m.
        for (float offset : {-4.0f, -2.0f, 4.0f, 2.0f}) {
            // Created as a child of the centre coin so that the offset below follows the mark's
            // rotation and the row lies across its heading.
            GameObject* coin = engine::Instantiate(coinPrefab, centre->transform().position(), centre->transform().rotation(),
                                                   &centre->transform());
            if (!coin) continue;
            coin->transform().SetLocalPosition(Vector3(offset, 0.0f, 0.0f));
            // Detached with its world position kept, so a coin no longer moves or disappears with
            // the centre one.
            coin->transform().SetParent(nullptr, true);
        }
    }
}

void MultiplayerSetup::Start() {
    Race_Manager* manager = race_Manager.Get();
    if (!manager) {
        // The race manager comes with the scene template built at run time, so the scene may not
        // reference it; take the one the track set-up created.
        manager = engine::FindObjectOfType<Race_Manager>(true);
        race_Manager = manager;
    }
    GameObject* loader = multiplayerLoader.Get();
    if (Constants::isMultiplayerSelected) {
        if (loader) loader->SetActive(true);
        if (manager) {
            manager->RaceStartsOnStartup = false;
            manager->RaceLaps = 1;
            manager->RacePlayers = 8;
            manager->TimerCountdownFrom = 0;
            // With no AI templates and a countdown of 0, an online race has neither computer
            // drivers nor a local start delay.
            manager->AIRacerPrefab.clear();
            manager->HumanRacerPrefab = playerOnlineCar;
        }
    } else {
        if (loader) loader->SetActive(false);
        if (manager) {
            manager->RaceStartsOnStartup = true;
            manager->RaceLaps = 3;
            manager->RacePlayers = 5;
            manager->TimerCountdownFrom = 5;
            manager->HumanRacerPrefab = playerCar;
            // The one place a chosen race changes the laps and the field, before the grid is laid out.
            if (const core::RaceSelection* chosen = core::SelectedRace()) {
                // Each value replaces its default only if it is set: a selection with 5 laps and
                // no racer count runs 5 laps with the default field of 5.
                if (chosen->laps) manager->RaceLaps = *chosen->laps;
                if (chosen->racers) manager->RacePlayers = *chosen->racers;
            }
        }
    }
    if (!manager) {
        Log::Warning("MultiplayerSetup: no Race_Manager in the scene; the race cannot start");
    } else {
        // Comes after all settings, because activating the object lets the manager's start-up code
        // run and read them.
        manager->gameObject().SetActive(true);
    }
    if (GameObject* cars = GlobalCarManager.Get()) cars->SetActive(true);
}

void RaceManagerStaticDataManager::Awake() {
    GameObject* found = GameObject::Find("_RaceManager");
    if (!found) {
        Log::Warning("Cant find RaceManager");
        return;
    }
    RaceManagerObject = found;
    oRaceManager = found->GetComponent<Race_Manager>();
    // The manager keeps its own car template when no car has been selected.
    if (Race_Manager* manager = oRaceManager.Get(); manager && RaceManagerStaticData::SelectedCar) {
        manager->HumanRacerPrefab = RaceManagerStaticData::SelectedCar;
    }
}

void RaceManagerStaticDataManager::Start() {
    if (!oRaceManager) {
        Log::Warning("Cant find RaceManager");
        return;
    }
    // Set only when a manager was found, and it allows Update to make one start call.
    LetsRaceStarted = true;
}

void RaceManagerStaticDataManager::Update() {
    Race_Manager* manager = oRaceManager.Get();
    // Checked every frame because the manager becomes ready at its own pace. If the race has
    // already started some other way, StartRace is not called again.
    if (manager && manager->IsRaceReady && !manager->IsRaceStarted && LetsRaceStarted) {
        manager->StartRace();
        LetsRaceStarted = false;
    }
}
