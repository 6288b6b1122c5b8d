#pragma once
// On every networked buggy: the set-up of the own car and of the other players' copies, the
// race progress sent every 2 s, the finish and respawn of a remote racer, and what happens when a
// copy goes because its player left.
#include <string>
#include <vector>

#include "cars/car_seams.h"
#include "platform/core/engine.h"
#include "platform/net/network_view.h"

class vehicleHandling;
class VehicleUpdate;

namespace Velomark {

class Racer_Register;

class VehilceSyncing : public engine::Behaviour, public engine::INetworkInstantiated {
public:
    // Before the register's first run, which reads the tag this sets on the own car.
    static constexpr int kExecutionOrder = -50;
    static inline const std::string kOwnCarName = "CustomCarDummyNewOnline(Clone)";
    static constexpr float kFirstSync = 15.0f;
    static constexpr float kSyncPeriod = 2.0f;

    engine::Ref<engine::NetworkView> photonView;
    std::vector<engine::Ref<engine::GameObject>> changeTagObjects;
    engine::Ref<vehicleHandling> controller;
    engine::Ref<VehicleUpdate> vehicleUpdate;
    engine::Ref<Racer_Register> racer;
    std::vector<engine::Ref<engine::GameObject>> partsToDisable;

    void Start() override;
    void OnDestroy() override;
    void OnNetworkInstantiate(const std::vector<std::any>& data) override;

    void SyncPlayer();
    void Sync(const cars::RemoteArgs& args);
    void RaceEnd(const cars::RemoteArgs& args);
    void Respawned(const cars::RemoteArgs& args);
    void DisableParts();

    bool IsMine() const;
    // The race's result for this car is in: the own car has finished, another player's has said
    // so with "RaceEnd".
    bool ResultKnown() const;

    static void Methods(engine::MethodTable<VehilceSyncing>& m);

private:
    bool raceEndReceived_ = false;
};

}  // namespace Velomark
