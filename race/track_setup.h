#pragma once
// Track set-up of a race scene: TrackManager creates the chosen track and the scene template
// that holds the race manager, Track hands the layout over and lays out power-up boxes and coin rows,
// MultiplayerSetup writes the offline or online race settings and switches the race manager on.
#include <vector>

#include "platform/core/engine.h"

namespace Velomark {
class Race_Manager;
}

// The frame pacing a race scene asks for. The engine has no display settings of its own yet, so
// the request is kept here for the window layer to apply.
struct FramePacing {
    static inline int vSyncCount = 0;
    static inline int targetFrameRate = -1;
    static void ResetForTests() {
        vSyncCount = 0;
        targetFrameRate = -1;
    }
};

class Track : public engine::Behaviour {
public:
    int Laps = 1;
    engine::Ref<engine::GameObject> wayPoints;
    engine::Ref<engine::GameObject> spawnPoints;
    engine::Ref<engine::GameObject> startPoint;
    engine::Ref<engine::GameObject> finishPoint;
    engine::Ref<engine::Transform> powerUpContainer;
    engine::Ref<engine::Transform> coinsContainer;
    engine::Ref<engine::GameObject> scene;
    engine::Ref<Velomark::Race_Manager> race_Manager;

    void InitPowerUpsAndCoins(const engine::Template& scenePrefab, const engine::Template& powerUpBoxesPrefab,
                              const engine::Template& coinPrefab);

    // Every 9th entry of the waypoint container's hierarchy (the container is entry 0) gets a
    // row of five coins.
    static constexpr int kCoinRowEvery = 9;
    static constexpr float kCoinHeight = 1.05f;
};

class TrackManager : public engine::Behaviour {
public:
    std::vector<engine::Template> tracks;  // the three day tracks of the environment
    engine::Template powerUpBoxesPrefab;
    engine::Template coinPrefab;
    engine::Ref<engine::GameObject> dummycamera;
    engine::Template scenePrefab;
    engine::Ref<engine::GameObject> track;

    void Awake() override;
};

class MultiplayerSetup : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> multiplayerLoader;
    engine::Ref<Velomark::Race_Manager> race_Manager;
    engine::Template playerCar;
    engine::Template playerOnlineCar;
    std::vector<engine::Template> AICars;
    engine::Ref<engine::GameObject> GlobalCarManager;

    void Start() override;
};

// Holds a car chosen elsewhere for RaceManagerStaticDataManager; nothing in the game sets it.
struct RaceManagerStaticData {
    static inline engine::Template SelectedCar;
};

class RaceManagerStaticDataManager : public engine::Behaviour {
public:
    engine::Ref<Velomark::Race_Manager> oRaceManager;
    engine::Ref<engine::GameObject> RaceManagerObject;
    bool LetsRaceStarted = false;

    void Awake() override;
    void Start() override;
    void Update() override;
};

class RaceManagerInitializer : public engine::Behaviour {};
class RaceManagerWrapper : public engine::Behaviour {};

// References into a race interface, for the local-network template's scene manager.
struct ManagerReference {
    engine::Ref<engine::GameObject> pauseWindow, raceCompleteWindow, racePositionWindow, nextLevelButton, pauseButton;
    engine::Ref<engine::Transform> WaypointArrow;
    engine::Ref<engine::GameObject> waypointCircut;
    std::vector<engine::Ref<engine::GameObject>> positionText;
    std::vector<engine::Ref<engine::Transform>> positionObject;
    std::vector<engine::Vector2> displayPositions;
    engine::Ref<engine::GameObject> playerPositionText, playerLapText, timerText, completeTime, finalStanding, rewardText;
};
