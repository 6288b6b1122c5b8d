// Set-up, grid, countdown and clock of the race manager. The distance points live in
// race_distance.cpp and the standings and race end in race_standings.cpp.
#include "race/race_manager.h"

#include <algorithm>

#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "platform/physics/physics.h"
#include "race/json_utils.h"

namespace Velomark {

using engine::GameObject;
using engine::Log;
using engine::Transform;

std::string RaceTypeName(RaceTypeEnum type) {
    switch (type) {
        case RaceTypeEnum::Sprint: return "Sprint";
        case RaceTypeEnum::Circuit: return "Circuit";
        case RaceTypeEnum::TimeAttack: return "TimeAttack";
        case RaceTypeEnum::LapKnockout: return "LapKnockout";
        case RaceTypeEnum::Speedtrap: return "Speedtrap";
    }
    return std::to_string(static_cast<int>(type));
}

// These values are static and outlive any one manager, so a test that skips this would start with
// the lobby values of the test before it.
void Race_Manager::ResetForTests() {
    player.Reset();
    enemies.clear();
    playerSpawnPosition = 0;
    totalRacers = 0;
}

// Makes StartRace callable by its name through the engine's method table.
void Race_Manager::Methods(engine::MethodTable<Race_Manager>& m) { m.Add("StartRace", &Race_Manager::StartRace); }

// Settles the settings that InitRace reads later from Start: the player's template, the AI names
// and, online, the grid size, slot and countdown.
void Race_Manager::Awake() {
    // With one template or none in the list there is nothing to choose, and HumanRacerPrefab keeps
    // its set value. Online the template is looked up when the car is created.
    if (!Constants::isMultiplayerSelected && playerBuggies.size() > 1) {
        const int selected = RewardProperties::Instance().GetBuggySelected();
        if (selected >= 0 && selected < static_cast<int>(playerBuggies.size())) {
            HumanRacerPrefab = playerBuggies[static_cast<size_t>(selected)];
        } else {
            Log::Warning("VELOMARK WARNING\r\nSelected buggy " + std::to_string(selected) +
                         " has no car template; the race keeps its own player car");
        }
    }
    AIRacerNames = Helpers::JsonUtils::RacerNamesForRace();
    if (Constants::isMultiplayerSelected) {
        RacePlayers = totalRacers;
        // A count of 0 makes the first countdown step after StartRace start the game at once, with
        // no numbers shown.
        TimerCountdownFrom = 0;
        PlayerSpawnPosition = playerSpawnPosition;
    }
}

void Race_Manager::Start() {
    if (MoveRespawnToIgnoreLayer) SetupLayers();
    InitRace();
}

// The container is created without a parent, so destroying this object would not take it and its
// points along.
void Race_Manager::OnDestroy() {
    if (GameObject* container = DistanceTransformContainer.Get()) engine::Destroy(container);
}

// Lets objects on the IGNORE layer pass through AI cars and through each other. An index below 1
// counts as a missing layer, and then neither pair is changed.
void Race_Manager::SetupLayers() {
    const int ignore = engine::LayerMask::NameToLayer("IGNORE");
    const int ai = engine::LayerMask::NameToLayer("AI");
    if (ignore < 1 || ai < 1) {
        Log::Warning(
            "VELOMARK WARNING\r\nOne of more required layers (AI,IGNORE or OBSTACLE) not created. Please check "
            "documentation for required layers!");
        return;
    }
    engine::Physics::IgnoreLayerCollision(ai, ignore, true);
    engine::Physics::IgnoreLayerCollision(ignore, ignore, true);
}

// Runs once from Start, and its order matters: the interfaces are found before the cars spawn,
// because each new car is handed to the camera. A missing camera object or spawn container ends
// the set-up early with IsRaceReady still false, so StartRace then has no effect. A missing race
// interface or audio component only gives a warning.
void Race_Manager::InitRace() {
    RaceLaps = std::max(RaceLaps, 1);
    RacePlayers = std::max(RacePlayers, 1);

    GameUIComponent = gameObject().GetInterface<Interfaces::IQTXUI>();
    if (!GameUIComponent) {
        Log::Warning("VELOMARK WARNING\r\nNo race interface (IQTXUI) on " + gameObject().name() +
                     "; countdown, wrong way and results will not be shown");
    }
    GameAudioComponent = gameObject().GetInterface<IRaceAudio>();
    if (IRaceAudio* audio = GameAudioComponent.Get()) {
        audio->InitAudio();
    } else {
        Log::Warning(
            "VELOMARK WARNING\r\nRace Audio component not found or disabled! Race Audio will not managed by "
            "RaceManager");
    }

    GameObject* cameraObject = GameObject::Find("_GameCamera");
    if (!cameraObject) {
        Log::Warning("VELOMARK WARNING\r\nGameCamera is missing! Velomark requires a camera script that implement iQTXCamera");
        return;
    }
    GameCamereComponent = cameraObject->GetInterface<Interfaces::IQTXCamera>();
    if (Interfaces::IQTXCamera* camera = GameCamereComponent.Get()) {
        // The startup animation stays on until the countdown ends, when CountDownForGameStart
        // switches it off.
        camera->SetIsStartupAnimationEnabled(EnableStartupCamera);
    } else {
        Log::Warning("VELOMARK WARNING\r\n_GameCamera has no camera script that implement iQTXCamera; the camera will "
                     "not follow the race");
    }

    // A copy, because names are erased from it as racers take them.
    ListRacerNames = AIRacerNames;

    // The list is sorted by integer name, so the front entry is the checkpoint with the lowest
    // number, whatever its place in the hierarchy.
    const TransformRefs checkpoints = GetChildTransforms(CheckPoints ? &CheckPoints->transform() : nullptr);
    EnableCheckPointSystem = !checkpoints.empty();
    if (EnableCheckPointSystem) {
        const CheckPointItem* first = checkpoints.front() ? checkpoints.front()->GetComponent<CheckPointItem>() : nullptr;
        if (first) {
            // The first checkpoint's time opens the budget and each passed checkpoint adds its
            // bonus: a time of 30 and a bonus of 10 make 40.
            TimeTotalCheckPoint = first->CheckpointTime;
        } else {
            Log::Warning("VELOMARK WARNING\r\nFirst checkpoint '" + checkpoints.front()->name() +
                         "' has no CheckPointItem; the time-attack budget starts at 0");
        }
    }

    if (!SpawnPoints) {
        Log::Warning("VELOMARK WARNING\r\nSpawnpints object is missing! ");
        return;
    }
    const TransformRefs spawnPoints = GetChildTransforms(&SpawnPoints->transform());
    if (Interfaces::IQTXCamera* camera = GameCamereComponent.Get()) {
        // Gives the camera an empty list rather than none, even if no car is spawned afterwards.
        if (!camera->TargetObjects()) camera->SetTargetObjects({});
    }
    // The slot is limited in three steps: down to the racer count, up to 1, then down to the spawn
    // points. Slot 12 with 10 racers and 8 spawn points becomes 10 and then 8.
    if (PlayerSpawnPosition > RacePlayers) PlayerSpawnPosition = RacePlayers;
    // The slot may come from a lobby; a slot below the grid would leave the player without a car.
    if (PlayerSpawnPosition < 1) {
        Log::Warning("VELOMARK WARNING\r\nPlayer spawn position " + std::to_string(PlayerSpawnPosition) +
                     " is below the grid; the player starts at slot 1");
        PlayerSpawnPosition = 1;
    }
    // A slot past the grid (a racer count above the track's spawn points) would leave the player
    // without a car; the last slot is the free one, since the AI cars fill the grid after it.
    const int gridSize = static_cast<int>(spawnPoints.size());
    // The test for a grid above 0 matters, since an empty grid would otherwise turn the slot into
    // 0.
    if (HumanRacerPrefab && gridSize > 0 && PlayerSpawnPosition > gridSize) {
        Log::Warning("VELOMARK WARNING\r\nPlayer spawn position " + std::to_string(PlayerSpawnPosition) + " is beyond the " +
                     std::to_string(gridSize) + " spawn points; the player starts at slot " + std::to_string(gridSize));
        PlayerSpawnPosition = gridSize;
    }

    SpawnRacers(spawnPoints);
    // Returning early from this call, for example without waypoints, does not stop the race from
    // becoming ready.
    CreateDistanceMeasurementTransforms();

    // Both values must be set before StartRace, which returns unless the race is ready and passes
    // CurrentCount to the race interface and camera.
    IsRaceReady = true;
    CurrentCount = TimerCountdownFrom;
    // Online the race waits for a separate StartRace call, whatever RaceStartsOnStartup says.
    if (RaceStartsOnStartup && !Constants::isMultiplayerSelected) StartRace();
    if (!StartMusicAfterCountdown) {
        if (IRaceAudio* audio = GameAudioComponent.Get()) audio->SetIsBackgroundMusicStarted(true);
    }
}

// Fills the spawn points in integer-name order with at most one car each. Online only the player's
// own car is created here, and HumanRacerPrefab must still be set for that although the car itself
// comes from playerBuggies.
void Race_Manager::SpawnRacers(const TransformRefs& spawnPoints) {
    const bool online = Constants::isMultiplayerSelected;
    for (size_t i = 0; i < spawnPoints.size(); ++i) {
        const Transform* spawn = spawnPoints[i].Get();
        if (!spawn) continue;
        // Slots count from 1 and the index from 0, so slot 3 matches i = 2. HumanDeployed keeps a
        // second player car off the grid.
        if (HumanRacerPrefab && !HumanDeployed && static_cast<int>(i) + 1 == PlayerSpawnPosition) {
            CreatePlayerCar(*spawn);
            continue;
        }
        // Only the first AI template is tested here: if it is empty, no AI car is spawned, even
        // when later templates are set.
        if (AIRacerPrefab.empty() || online || !AIRacerPrefab.front()) continue;
        bool playerHere = false;
        const int index = PickAiTemplate(playerHere);
        // The AI templates ran out before the player's slot was reached, so the player moves up.
        // With 2 templates, slot 5 and 6 spawn points, AI cars take the first two, the player the
        // third, and the rest stay empty.
        if (playerHere) {
            CreatePlayerCar(*spawn);
            continue;
        }
        if (index < 0 || index >= static_cast<int>(AIRacerPrefab.size())) continue;
        if (GameObject* ai = engine::Instantiate(AIRacerPrefab[static_cast<size_t>(index)], spawn->position(),
                                                 spawn->rotation())) {
            // Without a player template each AI car in turn is made the camera's target vehicle,
            // so the last one spawned is the last one set.
            AddCameraTarget(*ai, !HumanRacerPrefab);
        }
    }
}

// Returns an index into AIRacerPrefab, or -1 to leave the spawn point without an AI car. The flag
// is set only when the player should take the place instead.
int Race_Manager::PickAiTemplate(bool& createPlayerHere) {
    const int n = static_cast<int>(AIRacerPrefab.size());
    if (AiSpawnOrder == eAISpawnOrder::Order) {
        // With 3 templates the calls return 0, 1 and 2, and then -1 for every further spawn point.
        const int index = LastSpawnedAIIndex++;
        return index + 1 > n ? -1 : index;
    }
    if (AiSpawnOrder == eAISpawnOrder::Random && n >= 2) {
        if (AiSpawnMode == eAISpawnMode::Random) return engine::Random::Range(0, n);
        if (AiSpawnMode == eAISpawnMode::OneTimeEach) {
            const int index = FindNextNotSpawnedAiIndex();
            if (index >= 0) {
                // The search does not record its result, so without this line the same template
                // could be returned again.
                SpawnedAIs.push_back(index);
                return index;
            }
            createPlayerHere = !HumanDeployed && HumanRacerPrefab;
            return -1;
        }
    }
    // Reached in Random order with a single template, which is then reused for every AI car, even
    // in OneTimeEach mode.
    return 0;
}

// Shuffles all template indexes and returns the first one not yet in SpawnedAIs, so each unused
// template has an equal chance. If 1 is used and the shuffle gives 1, 0, 2, the result is 0; once
// all are used it is -1.
int Race_Manager::FindNextNotSpawnedAiIndex() {
    const int n = static_cast<int>(AIRacerPrefab.size());
    Indexes.clear();
    for (int i = 0; i < n; ++i) Indexes.push_back(i);
    for (int i = n - 1; i > 0; --i) std::swap(Indexes[static_cast<size_t>(i)], Indexes[static_cast<size_t>(engine::Random::Range(0, i + 1))]);
    for (int index : Indexes) {
        if (std::find(SpawnedAIs.begin(), SpawnedAIs.end(), index) == SpawnedAIs.end()) return index;
    }
    return -1;
}

GameObject* Race_Manager::CreatePlayerCar(const Transform& spawnPoint) {
    GameObject* car = nullptr;
    if (Constants::isMultiplayerSelected) {
        car = CreateOnlinePlayerCar(spawnPoint);
    } else {
        car = engine::Instantiate(HumanRacerPrefab, spawnPoint.position(), spawnPoint.rotation());
        if (car) car->SetName("CustomCarDummyNew(Clone)");
    }
    // HumanDeployed stays false after a failure, so the player can still be placed at a later
    // spawn point if the one-time templates run out.
    if (!car) return nullptr;
    AddCameraTarget(*car, true);
    HumanDeployed = true;
    racer = car;
    return car;
}

GameObject* Race_Manager::CreateOnlinePlayerCar(const Transform& spawnPoint) {
    IOnlineRace* online = OnlineRaceLink::Get();
    if (!online) {
        Log::Warning("VELOMARK WARNING\r\nNo online client is linked; the player's online car was not created");
        return nullptr;
    }
    const RewardProperties& rewards = RewardProperties::Instance();
    const int buggy = rewards.GetBuggySelected();
    // Awake does not check the selection online, so the index and the template are both checked
    // here before use.
    if (buggy < 0 || buggy >= static_cast<int>(playerBuggies.size()) || !playerBuggies[static_cast<size_t>(buggy)]) {
        Log::Warning("VELOMARK WARNING\r\nSelected buggy " + std::to_string(buggy) +
                     " has no car template; the player's online car was not created");
        return nullptr;
    }
    const std::string gameName = online->PlayerGameName();
    std::string playerId = online->PlayerID();
    Log::Info(gameName);
    Log::Info(playerId);
    // The id only tells devices apart, so any digits serve while the account has none.
    if (playerId.empty()) playerId = std::to_string(engine::Random::Range(100000, 1000000));
    CarInstantiationData data;
    data.upgradeLevel = rewards.GetBuggyUpgrade(buggy);
    data.racerName = gameName.empty() ? "Player" : gameName;
    data.playerId = playerId;
    // The online client is given the template's path and the player's data, not the template
    // itself.
    return online->InstantiateCar(playerBuggies[static_cast<size_t>(buggy)].path, spawnPoint.position(),
                                  spawnPoint.rotation(), 0, data);
}

// Adds the car to the camera's targets, using its "_CameraTarget" child if there is one and the
// car's own transform if not. Without a camera it does nothing.
void Race_Manager::AddCameraTarget(GameObject& car, bool makeTargetVehicle) {
    Interfaces::IQTXCamera* camera = GameCamereComponent.Get();
    if (!camera) return;
    Transform* target = car.transform().Find("_CameraTarget");
    if (!target) target = &car.transform();
    // TargetObjects is null while the camera has no list, and the next line dereferences it.
    if (!camera->TargetObjects()) camera->SetTargetObjects({});
    camera->TargetObjects()->emplace_back(target);
    if (makeTargetVehicle) camera->SetTargetVehicle(target);
}

// Only shows the count and arms the countdown; the steps themselves run from DoUpdate while
// isCounting is set.
void Race_Manager::StartRace() {
    if (!IsRaceReady) return;
    if (Interfaces::IQTXUI* ui = GameUIComponent.Get()) {
        ui->SetShowCountdownWindow(true);
        ui->SetCurrentCount(static_cast<float>(CurrentCount));
    }
    if (Interfaces::IQTXCamera* camera = GameCamereComponent.Get()) camera->SetCurrentCount(CurrentCount);
    isCounting = true;
}

// Appends the racer and returns the position of the first entry with its ID. If that ID was
// registered before, the result is the older entry's position. A null detail is not stored and
// gives -1, but the race interface is still notified.
int Race_Manager::RegisterToGame(std::shared_ptr<Racer_Detail> detail) {
    int index = -1;
    if (detail) {
        // The ID is copied first because the move on the next line leaves detail empty.
        const std::string id = detail->ID();
        ListRacers.push_back(std::move(detail));
        for (size_t i = 0; i < ListRacers.size(); ++i) {
            if (ListRacers[i] && ListRacers[i]->ID() == id) {
                index = static_cast<int>(i);
                break;
            }
        }
    }
    NotifyHud();
    return index;
}

void Race_Manager::NotifyHud() {
    bool hasHud = false;
    for (const auto& c : gameObject().components()) {
        // The message below is sent without requiring a receiver, so this search is what reveals
        // that nobody would take it.
        if (auto* b = dynamic_cast<engine::Behaviour*>(c.get()); b && b->HasMethod(kGetRaceDetail)) hasHud = true;
    }
    if (!hasHud) {
        log_.Info("no-hud", "Race_Manager: no HUD on " + gameObject().name() + " takes the racer list");
        return;
    }
    // The std::any holds a copy of the list, so a receiver must cast it to RacerList and cannot
    // change the manager's list through it.
    gameObject().SendMessage(kGetRaceDetail, std::any(ListRacers), engine::SendMessageOptions::DontRequireReceiver);
}

std::string Race_Manager::GetNameForRacer(const std::string& registerName) {
    switch (AiNamingMode) {
        case eAINamingMode::Random:
        case eAINamingMode::Order: {
            // The list should hold a name per AI racer; once it runs dry the car keeps its own name.
            if (ListRacerNames.empty()) {
                Log::Warning("VELOMARK WARNING\r\nNo AI racer names left; the racer keeps the name '" + registerName + "'");
                return registerName;
            }
            // Random draws from the names that are left, while Order takes the front one. Erasing
            // the name keeps that entry from being given to a second racer.
            const int index = AiNamingMode == eAINamingMode::Random
                                  ? engine::Random::Range(0, static_cast<int>(ListRacerNames.size()))
                                  : 0;
            std::string name = ListRacerNames[static_cast<size_t>(index)];
            ListRacerNames.erase(ListRacerNames.begin() + index);
            return name;
        }
        case eAINamingMode::FromRacerRegister: return registerName;
    }
    // Reached only for a naming mode outside the enumeration, which gives an empty name.
    return {};
}

void Race_Manager::PlayerPassedCheckPoint(const CheckPointItem& item) { TimeTotalCheckPoint += item.CheckpointBonus; }

// Once the race is finished every request hides the window, so a late wrong-way report cannot
// bring it back.
void Race_Manager::ShowWrongWayForPlayer(bool state) {
    if (Interfaces::IQTXUI* ui = GameUIComponent.Get()) ui->SetShowWrongWayWindow(IsRaceFinished ? false : state);
}

// Runs once per frame while counting. The timer falls from 1 and a step is due below 0.1, so each
// number lasts about 0.9 seconds and a count from 3 takes about 2.7. The game starts on the frame
// after the count reaches 0.
void Race_Manager::CountDownForGameStart() {
    countdown_internal_timer -= engine::Time::deltaTime();
    if (CurrentCount < 1) {
        if (IRaceAudio* audio = GameAudioComponent.Get()) audio->PlayStartAudio();
        StartGame();
        if (Interfaces::IQTXCamera* camera = GameCamereComponent.Get()) camera->SetIsStartupAnimationEnabled(false);
        // Without this the start sound and StartGame would repeat on every frame.
        isCounting = false;
    } else if (countdown_internal_timer < 0.1f) {
        if (IRaceAudio* audio = GameAudioComponent.Get()) audio->PlayCountDownAudio();
        --CurrentCount;
        if (Interfaces::IQTXUI* ui = GameUIComponent.Get()) ui->SetCurrentCount(static_cast<float>(CurrentCount));
        if (Interfaces::IQTXCamera* camera = GameCamereComponent.Get()) camera->SetCurrentCount(CurrentCount);
        countdown_internal_timer = 1.0f;
    }
}

void Race_Manager::StartGame() {
    if (Interfaces::IQTXUI* ui = GameUIComponent.Get()) ui->SetShowCountdownWindow(false);
    IsRaceStarted = true;
    if (StartMusicAfterCountdown) {
        if (IRaceAudio* audio = GameAudioComponent.Get()) audio->SetIsBackgroundMusicStarted(true);
    }
}

// Uses the online client's shared time in an online race so that its racers read one clock, and
// game time otherwise or when no client is linked.
double Race_Manager::ClockReading() const {
    if (Constants::isMultiplayerSelected) {
        if (IOnlineRace* online = OnlineRaceLink::Get()) return online->SharedTime();
    }
    return engine::Time::time();
}

void Race_Manager::StartTimer() {
    if (Constants::isMultiplayerSelected && !OnlineRaceLink::Get()) {
        log_.Warning("Race_Manager: no online client is linked; the race clock runs on game time");
    }
    const float reading = static_cast<float>(ClockReading());
    // Until the start each frame moves the zero point forward. A last reading of 12.00 followed by
    // 12.02 on the starting frame gives a TimeTotal of 0.02.
    if (!IsRaceStarted) {
        TimeStart = reading;
        TimeTotalFix = reading;
    } else {
        TimeTotal = reading - TimeTotalFix;
        TimeCurrent = TimeTotal - CurrentTimeFixForPlayer;
    }
}

// The frame's work in a fixed order: the countdown comes before the clock, so the frame that
// starts the race already measures time, and the check for the race end comes last.
void Race_Manager::DoUpdate() {
    // Smoothed like the engine's own frame-time average would be: a short exponential window.
    const float dt = engine::Time::deltaTime();
    // The first frame seeds the average, and later ones move it a fifth of the way: 0.020 with a
    // new frame of 0.030 gives 0.022, or about 45 frames per second.
    smoothedDeltaTime_ = smoothedDeltaTime_ == 0.0f ? dt : smoothedDeltaTime_ + (dt - smoothedDeltaTime_) * 0.2f;
    // Guards the division while no time has passed yet; WorkingFPS then keeps its last value.
    if (smoothedDeltaTime_ != 0.0f) WorkingFPS = 1.0f / smoothedDeltaTime_;

    if (isCounting) CountDownForGameStart();

    switch (RaceType) {
        case RaceTypeEnum::Sprint:
        case RaceTypeEnum::Circuit:
            CalculateStandingsByDistance();
            StartTimer();
            break;
        case RaceTypeEnum::TimeAttack:
            // The clock goes first here, so TimeTotal belongs to this frame when the checkpoint
            // time is worked out.
            StartTimer();
            CalculateCheckPointTime();
            break;
        case RaceTypeEnum::LapKnockout:
            CalculateStandingsByDistance();
            StartTimer();
            // Follows the standings call, so the last racer is looked up after this frame's
            // ranking has run.
            GetLastRacer();
            break;
        case RaceTypeEnum::Speedtrap:
            if (SpeedTrapMode == eSpeedTrapMode::HighestTotalSpeed) CalculateStandingsByTotalHighSpeed();
            else if (SpeedTrapMode == eSpeedTrapMode::HighestSpeed) CalculateStandingsByHighSpeed();
            StartTimer();
            break;
    }
    CheckIsRaceFinished();
}

}  // namespace Velomark
