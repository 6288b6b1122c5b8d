/*
 * Declares the race manager component with its enumerations, settings and per-race state. Awake
 * takes over the selected car and the lobby values, Start builds the grid and the distance points
 * through InitRace, and Update then drives countdown, clock and standings. IsRaceReady, isCounting
 * and IsRaceStarted lead from one stage to the next: StartRace does nothing before the first is
 * set, and race time does not run until the last is. Grid settings must hold their values before
 * Start, because InitRace clamps them and spawns the cars there.
 */
#pragma once
// The race of one race scene, on the object "_RaceManager": settings, the grid, the distance
// points every car measures its remaining distance over, the countdown, the race clock, the
// registered racers and, every frame, their standings and the race end.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "race/kit_interfaces.h"
#include "race/layout_items.h"
#include "race/layout_order.h"
#include "race/race_seams.h"
#include "race/racer_detail.h"
#include "race/spline_interpolator.h"

namespace Velomark {

enum class RaceTypeEnum { Sprint = 0, Circuit = 10, TimeAttack = 30, LapKnockout = 40, Speedtrap = 60 };
enum class eAISpawnOrder { Random = 1, Order = 2 };
// Counts in PickAiTemplate only when the order is Random and there are two or more AI templates; a
// single template fills every AI spawn point in either mode.
enum class eAISpawnMode { Random = 1, OneTimeEach = 2 };
enum class eAINamingMode { Random = 1, Order = 2, FromRacerRegister = 3 };
enum class eSpeedTrapMode { HighestTotalSpeed = 1, HighestSpeed = 2 };

// "Sprint", "Circuit", ...; a value outside the enumeration gives its number.
std::string RaceTypeName(RaceTypeEnum type);

class Race_Manager : public engine::Behaviour {
public:
    // ---- settings ----
    engine::Ref<engine::GameObject> Waypoints;
    engine::Ref<engine::GameObject> SpawnPoints;
    engine::Ref<engine::GameObject> CheckPoints;
    engine::Ref<engine::GameObject> StartPoint;
    // Gives the last distance point its place. Without it DistanceMeasurementObjects stays empty
    // and RaceLength stays 0.
    engine::Ref<engine::GameObject> FinishPoint;
    RaceTypeEnum RaceType = RaceTypeEnum::Sprint;
    int RaceLaps = 1;
    // InitRace raises this to at least 1 and uses it as the upper limit for PlayerSpawnPosition.
    // The number of cars spawned follows the spawn points and templates instead.
    int RacePlayers = 10;
    engine::Template HumanRacerPrefab;
    // Counts from 1 in integer-name order, so 3 means the third spawn point.
    int PlayerSpawnPosition = 3;
    std::vector<engine::Template> AIRacerPrefab;
    eAISpawnOrder AiSpawnOrder = eAISpawnOrder::Random;
    eAISpawnMode AiSpawnMode = eAISpawnMode::Random;
    eAINamingMode AiNamingMode = eAINamingMode::Random;
    bool RandomAiNames = false;
    bool PlayerContinuesAfterFinish = false;
    bool AiContinuesAfterFinish = false;
    bool StopRaceOnPlayerFinish = false;
    bool KickLastRacerAfter2ndLast = false;
    bool MoveKickedRacerToIgnoreLayer = true;
    bool MoveRespawnToIgnoreLayer = true;
    bool RaceStartsOnStartup = true;
    int TimerCountdownFrom = 3;
    bool EnableStartupCamera = true;
    bool StartMusicAfterCountdown = true;
    // Number of points on the curve, raised to the waypoint count when lower. 90 gives points 0 to
    // 89 on the curve and the finish as point 90.
    float DistancePointDensity = 90.0f;
    bool ShowDistanceGizmos = false;
    eSpeedTrapMode SpeedTrapMode = eSpeedTrapMode::HighestTotalSpeed;
    bool EnableCheckpointArrow = true;
    // Indexed by the selected buggy's number, so the order of these templates has to match that
    // numbering.
    std::vector<engine::Template> playerBuggies;

    // ---- state ----
    engine::Ref<engine::GameObject> racer;
    bool HumanDeployed = false;
    std::vector<int> SpawnedAIs;
    // Next template under the Order setting. It keeps growing past the last template, which leaves
    // the later spawn points empty.
    int LastSpawnedAIIndex = 0;
    std::vector<int> Indexes;
    bool IsRaceReady = false;
    bool IsRaceStarted = false;
    bool IsRaceFinished = false;
    bool isCounting = false;
    int CurrentCount = 0;
    float countdown_internal_timer = 1.0f;
    int RaceActiveLap = 1;
    float RaceLength = 0.0f;
    engine::Ref<engine::GameObject> DistanceTransformContainer;
    TransformRefs DistanceMeasurementObjects;
    float TimeStart = 0.0f;
    // Clock reading from the last frame before the start; TimeTotal is measured from it.
    float TimeTotalFix = 0.0f;
    float TimeTotal = 0.0f;
    float TimeCurrent = 0.0f;
    // Subtracted from TimeTotal to give TimeCurrent: a total of 95 with 60 here gives 35.
    float CurrentTimeFixForPlayer = 0.0f;
    float TimePlayerLast = 0.0f;
    float TimePlayerBest = 0.0f;
    float TimeTotalCheckPoint = 0.0f;
    float TimeNextCheckPoint = 0.0f;
    bool EnableCheckPointSystem = false;
    engine::InterfaceRef<Interfaces::IQTXUI> GameUIComponent;
    engine::InterfaceRef<Interfaces::IQTXCamera> GameCamereComponent;
    engine::InterfaceRef<IRaceAudio> GameAudioComponent;
    RacerList ListRacers;
    std::vector<std::string> AIRacerNames;
    // Names still free to hand out. GetNameForRacer removes each one it returns, while
    // AIRacerNames stays whole.
    std::vector<std::string> ListRacerNames;
    std::string LastRacerID;
    std::string LastRacerName;
    int PlayerListIndex = -1;
    int _lastI = -1;
    bool tmpFinished = false;
    bool isRaceFinishPushed = false;
    float WorkingFPS = 0.0f;

    // ---- shared with the online lobbies, written before the race scene loads ----
    static inline engine::Ref<engine::GameObject> player;
    static inline std::vector<engine::Ref<engine::GameObject>> enemies;
    // Counts from 1 like PlayerSpawnPosition; left at 0, it becomes slot 1 in InitRace.
    static inline int playerSpawnPosition = 0;
    static inline int totalRacers = 0;
    static void ResetForTests();

    // ---- lifecycle ----
    void Awake() override;
    void Start() override;
    void Update() override { DoUpdate(); }
    void OnDestroy() override;

    // ---- interface ----
    void StartRace();
    int RegisterToGame(std::shared_ptr<Racer_Detail> detail);
    std::string GetNameForRacer(const std::string& registerName);
    const RacerList& RegisteredRacers() const { return ListRacers; }
    void SetRegisteredRacers(RacerList list) { ListRacers = std::move(list); }
    void PlayerPassedCheckPoint(const CheckPointItem& item);
    void ShowWrongWayForPlayer(bool state);
    // The Velomark:: qualifier reaches the free function; without it the call would find this
    // member again and recurse without end.
    static TransformRefs GetChildTransforms(const engine::Transform* root) { return Velomark::GetChildTransforms(root); }

    void InitRace();
    void CreateDistanceMeasurementTransforms();
    int FindNextNotSpawnedAiIndex();
    void StartGame();
    void CountDownForGameStart();
    void StartTimer();
    void DoUpdate();

    // ---- standings and race end ----
    void CalculateStandingsByDistance();
    void CalculateStandingsByHighSpeed();
    void CalculateStandingsByTotalHighSpeed();
    void GetLastRacer();
    void CalculateCheckPointTime();
    void CheckIsRaceFinished();

    static void Methods(engine::MethodTable<Race_Manager>& m);

private:
    void SetupLayers();
    void SpawnRacers(const TransformRefs& spawnPoints);
    engine::GameObject* CreatePlayerCar(const engine::Transform& spawnPoint);
    engine::GameObject* CreateOnlinePlayerCar(const engine::Transform& spawnPoint);
    void AddCameraTarget(engine::GameObject& car, bool makeTargetVehicle);
    int PickAiTemplate(bool& createPlayerHere);
    bool SetupSplineInterpolator(const TransformRefs& waypoints);
    void FixDistancePointRotations();
    void NotifyHud();
    double ClockReading() const;
    template <class Less>
    void RankBy(Less less);

    // Zero means that no frame time has been averaged yet.
    float smoothedDeltaTime_ = 0.0f;
    engine::LogOnce log_;
};

}  // namespace Velomark
