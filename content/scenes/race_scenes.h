#pragma once
// The race scenes. Each holds a TrackManager that, on creation, builds the track the game's track
// number picks from the scene's three track templates, and then the race scene's working part
// ("RaceScene/Part"): the race manager (switched off until MultiplayerSetup has written the race
// settings), the race camera, the race interface and MultiplayerSetup.
//
//   <scene>
//     DummyCamera             hidden by TrackManager
//     TrackManager            TrackManager, RaceSceneSetup
//   created at run time:
//     <layout>(Clone)         the track: "Tracks/<layout>" (race_tracks.h)
//     PowerUpBox(Clone), GoldCoin(Clone)   one box per power-up spot, the coin rows
//     RaceScenePart(Clone)
//       GlobalCarManager      switched on with the race manager, so all below wake after it
//         RaceHud               the race HUD canvas (race/hud), with HUD: Controls with its three
//                               layouts and the nitro button, and the power-up pieces
//                               (cars/powerups/power_up_panel.h)
//         RaceScreens           the pause screen and loading screen
//         _GameCamera           Camera, Race_Camera, LookAt (tag "MainCamera")
//         PlayerManager         PlayerManagerScript
//         AiTargets             AiTrackTargets: a target per AI car, running ahead of it
//         RandomTargetSwitcher  RandomTargetSwitcher
//       EndCanvas, FinishPointHandler, GameFinishManual   the end panel and its handlers
//       _RaceManager          Race_Manager, SplineInterpolator, PlayerRespawn, HUD_Script,
//                             Race_UI, Race_Audio (off)
//       MultiplayerLoader     the online waiting overlay (empty for now)
//       MultiplayerSetup      MultiplayerSetup
//   With the stand-in cars (RaceCars::StandIns) GlobalCarManager holds only an empty HUD, the
//   race manager carries StandInRaceUI instead of the HUD and audio, and "_GameCamera" sits beside
//   it with StandInRaceCamera (race/stand_ins).
//
// The race catalogue (core/race_catalogue.h) names the race scenes, whether each is by day or at
// night, and the layouts of its three track templates; TrackManager picks the one the track
// number races. The single-track forest scenes list their own layout three times, so they build
// it whatever the track number says; the night scenes and "desert_01" list their environment's
// three layouts.
//
// A layout that does not load (a file that is missing, does not parse, lacks a field or describes
// a road the generator refuses) is logged as an error naming the file and the field; the track
// template then stays empty, TrackManager creates no working part, and the scene holds no race
// manager, so no race ever becomes ready and no car is created.
#include <array>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/nav/nav_mesh.h"

class TrackManager;

namespace Velomark {
class Race_Manager;
}

namespace content {

// The online race scene's own network views: scene views, the same on every device, apart
// from the lobby's (1), so a lobby call still on its way is dropped, not taken by the gate.
inline constexpr int kOnlineGateViewId = 2;
inline constexpr int kOnlinePingViewId = 3;


class RaceTrackParts;

inline constexpr const char* kRaceScenePart = "RaceScene/Part";

// Cars that glide along the waypoints (race/stand_ins), for races whose outcome follows from
// the speeds alone: the player's car at slot 3 and one of each AI car on the other slots of a
// five-car grid, each at its own speed.
inline constexpr const char* kStandInPlayerCar = "Cars/StandInPlayer";
inline constexpr float kStandInPlayerSpeed = 30.0f;
inline constexpr std::array<const char*, 4> kStandInAiCars = {"Cars/StandInAI1", "Cars/StandInAI2", "Cars/StandInAI3",
                                                              "Cars/StandInAI4"};
inline constexpr std::array<float, 4> kStandInAiSpeeds = {27.0f, 33.0f, 24.0f, 36.0f};

// Layers the race manager keeps apart: respawning cars on "IGNORE" pass through the AI cars.
inline constexpr int kLayerAI = 8;
inline constexpr int kLayerIgnore = 9;
void NameGameLayers();

// The navigation mesh of a race track, with queries that find it from 40 m away: a car thrown
// wide or off a jump still gets a path back.
engine::NavMeshBuildSettings RaceNavMeshSettings();

// Who races in the working part. The buggies are the game's; the stand-ins carry none of the
// buggies' hub, HUD, targets or respawn, which all expect a buggy.
enum class RaceCars { Buggies, StandIns };
engine::TemplateBuilder RaceScenePart(RaceCars who);

// The track templates, the race scene's working part (with the buggies) and the stand-in cars.
// The buggy templates themselves come from RegisterContent.
void RegisterRaceTemplates(engine::Runtime& runtime);
// A race scene of the catalogue, by the scene's own name.
void BuildRaceScene(engine::Scene& scene);

// Beside TrackManager, and woken after it: hands the race manager the track's checkpoints (Track
// does not), makes the scene's navigation mesh from the track's ground, and logs the race's steps
// (grid, countdown, start, finish) as they happen.
class RaceSceneSetup : public engine::Behaviour {
public:
    static constexpr int kExecutionOrder = 1;

    engine::Ref<TrackManager> trackManager;
    engine::NavMeshBuildSettings navMeshSettings = RaceNavMeshSettings();

    void Awake() override;
    void Start() override;
    void Update() override;

    // The race manager the track was handed to; null when no race was set up.
    Velomark::Race_Manager* raceManager() const;
    RaceTrackParts* trackParts() const;

private:
    void BuildNavMesh();
    void LogProgress(const Velomark::Race_Manager& manager);

    engine::Ref<Velomark::Race_Manager> manager_;
    engine::Ref<RaceTrackParts> parts_;
    bool gridLogged_ = false;
    bool countingSeen_ = false;
    int loggedCount_ = 0;
    bool startLogged_ = false;
    bool finishLogged_ = false;
};

}  // namespace content
