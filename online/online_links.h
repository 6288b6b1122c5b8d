#pragma once
// The game's online pieces on the engine's network session: the race manager's car creation and
// clock, the finish and respawn calls, the race scene's start gate and ping, and, as a component
// in the online race scene, the traps' room. Linked once for the run; each only acts while the
// session is in a room.
#include <memory>
#include <string>

#include "cars/car_seams.h"
#include "platform/core/engine.h"
#include "race/finish_seams.h"
#include "race/race_seams.h"
#include "online/race_room.h"

namespace Velomark {

class OnlineRaceSession final : public IOnlineRace, public IRemoteCallSender, public IRaceRoom {
public:
    // IOnlineRace
    engine::GameObject* InstantiateCar(const std::string& templatePath, const engine::Vector3& position,
                                       const engine::Quaternion& rotation, int group,
                                       const CarInstantiationData& data) override;
    double SharedTime() const override;
    std::string PlayerGameName() const override;
    std::string PlayerID() const override;
    // IRemoteCallSender
    void CallOthers(const engine::NetworkView& view, const std::string& method,
                    const std::vector<RemoteArgument>& arguments) override;
    // IRaceRoom
    bool IsMasterClient() const override;
    int PlayerCount() const override;
    int RoundTripMs() const override;
    void CallAllViaServer(const engine::NetworkView& view, const std::string& method,
                          const cars::RemoteArgs& args) override;
};

// Links one session for the race manager, the finish handlers, the respawn and the start gate.
void LinkOnlineRace();
void UnlinkOnlineRace();

// In the online race scene: the room as the traps and the player hub's trap drops reach it.
class NetworkRoomLink : public engine::Behaviour, public cars::INetworkRoom, public cars::INetworkSpawner {
public:
    bool IsMasterClient() const override;
    void CallAll(engine::GameObject& viewObject, const std::string& method, const cars::RemoteArgs& args) override;
    void NetworkDestroy(engine::GameObject& object) override;
    std::string LocalPlayerId() const override;
    engine::GameObject* NetworkInstantiate(const std::string& path, const engine::Vector3& position,
                                           const engine::Quaternion& rotation, int group,
                                           const std::vector<std::any>& data) override;
    int ViewIdOf(const engine::GameObject& object) const override;
};

}  // namespace Velomark
