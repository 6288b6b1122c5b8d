#pragma once
// What the public and the private lobby share: connecting with the game version of their scene,
// joining the room, counting the other players in as they arrive ("OnJoin") and out as they
// leave, each player's grid slot, and the master's start that loads the race for everybody.
#include <memory>
#include <string>
#include <vector>

#include "cars/car_seams.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/net/network_view.h"
#include "platform/net/room_callbacks.h"
#include "platform/ui/ui.h"

namespace Velomark {

class LobbyBase : public engine::Behaviour, public engine::IRoomCallbacks {
public:
    static constexpr const char* kScoreKey = "score";

    bool AutoConnect = true;
    int Version = 1;
    engine::Ref<engine::GameObject> playerCar;
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::AudioSource> alertOnConnect;
    engine::Ref<engine::GameObject> somethingWentWrongPanel;
    // The lobby's own network view, for "OnJoin" and "OnRaceStart".
    engine::Ref<engine::NetworkView> photonView;

    void Start() override;
    void ConnectNow();

    // Remote calls.
    void OnJoinCall(const cars::RemoteArgs& args);
    void OnRaceStart(const cars::RemoteArgs& args);

    // Buttons.
    void OnBack();

    // IRoomCallbacks shared by both lobbies.
    void OnDisconnected(engine::DisconnectCause cause) override;

    int connectedPlayers() const { return connectedPlayers_; }
    int emptyIndex() const { return emptyIndex_; }
    bool isRaceStarted() const { return isRaceStarted_; }
    int slot() const { return slot_; }

protected:
    // The icon of another player at index (0 = the first other player) shows that player.
    virtual void ShowPlayerIcon(size_t index, const std::string& nickname) = 0;
    // The icon named after the leaver (the first one, 0 when none is) goes back to empty; its index.
    virtual size_t ResetIconOf(const std::string& nickname) = 0;
    virtual size_t IconCount() const = 0;
    virtual std::string Nickname() const = 0;

    void JoinedRoom();
    void PlayerEntered(const engine::NetPlayer& player);
    void PlayerLeft(const engine::NetPlayer& player);
    // Master: closes the room, loads the race scene of the room for everybody and tells them.
    void LoadRaceForAll();
    void PlayAlert();
    void Show(const engine::Ref<engine::GameObject>& o, bool shown = true);
    int RoomPlayerCount() const;

    int connectedPlayers_ = 0;
    int emptyIndex_ = -1;
    bool isRaceStarted_ = false;
    int slot_ = 0;

private:
    void SendToOthers(const std::string& method, const cars::RemoteArgs& args);
    void TakeIcon(const std::string& nickname, std::optional<size_t> fallback);
};

// A nickname as the icons are named: "-1" when empty.
std::string IconName(const std::string& nickname);

}  // namespace Velomark
