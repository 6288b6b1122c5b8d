#pragma once
// Putting the player's buggy back on the track when it is stuck, drives the wrong way or leaves
// the track's bounds; and the water that restarts the race when a race car stays in it.
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/renderers.h"
#include "race/race_seams.h"

namespace Velomark {
class Racer_Register;
}
class vehicleHandling;

// On the race manager's object "_RaceManager", where the out-of-bounds triggers and the online
// finish find it. Respawns the local player's car only.
class PlayerRespawn : public engine::Behaviour, public Velomark::IPlayerRespawn {
public:
    // After the player hub, which takes the car in its own start.
    static constexpr int kExecutionOrder = 200;

    engine::Ref<engine::GameObject> Car;
    engine::Ref<vehicleHandling> carHandling;
    engine::Ref<Velomark::Racer_Register> racerRegister;
    float respawnTime = 1.0f;
    float wrongWayRespawnTimer = 1.0f;
    bool stopRespawning = false;

    static constexpr float kRaise = 2.0f;           // metres above the distance point
    static constexpr float kBlinkInterval = 0.2f;   // seconds between switches
    static constexpr int kBlinkSwitches = 8;        // off, on, ... ending visible
    static inline const char* const kRespawned = "Respawned";

    void Start() override;
    void Update() override;

    void RespawnPlayer();
    engine::Routine BlinkEffect();
    static void ShowRenderers(const std::vector<engine::Ref<engine::MeshRenderer>>& renderers, bool show);

    static void Methods(engine::MethodTable<PlayerRespawn>& m);

private:
    bool TakeCar();
    void AnnounceRespawn();
    engine::LogOnce log_;
};

// On a water volume with a solid collider: a race car that stays in it restarts the race scene
// after 3 s unless it gets out first.
class ReSpawner : public engine::Behaviour {
public:
    bool RespawnCheck = false;
    bool isInWater = false;

    static constexpr float kReloadDelay = 3.0f;
    static inline const char* const kRaceCarTag = "RaceCar";

    void OnCollisionEnter(engine::Collision& collision) override;
    void OnCollisionStay(engine::Collision& collision) override;
    void OnCollisionExit(engine::Collision& collision) override;

    void ReloadScene();
    static void Methods(engine::MethodTable<ReSpawner>& m);
};

class RespawnVehicle : public engine::Behaviour {};
