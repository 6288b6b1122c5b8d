/*
 * Runs a lobby from connect to race load. ConnectNow opens the connection, JoinedRoom takes a grid
 * slot, and PlayerEntered and OnJoinCall together bring connectedPlayers_ up to the room's count:
 * the first counts newcomers, the second the players who were there before. PlayerLeft counts a
 * player out and closes the gap in the slots, until isRaceStarted_ freezes both. Static fields of
 * Race_Manager carry the car, slot and racer count out of the lobby.
 */
#include "online/lobby_base.h"

#include "core/game_data.h"
#include "core/shared_state.h"
#include "online/lobby_rules.h"
#include "online/remote_args.h"
#include "online/rooms_connection.h"
#include "platform/net/network_session.h"
#include "race/race_manager.h"

namespace Velomark {

using engine::Log;
using engine::NetworkSession;

std::string IconName(const std::string& nickname) { return nickname.empty() ? "-1" : nickname; }

void LobbyBase::Start() {
    if (AutoConnect) ConnectNow();
}

void LobbyBase::ConnectNow() {
    engine::RoomsClient* client = RoomsConnection::EnsureClient();
    const std::optional<engine::RoomsEndpoint> endpoint = client ? RoomsConnection::Endpoint() : std::nullopt;
    if (!client || !endpoint) {
        Show(somethingWentWrongPanel);
        return;
    }
    // Back from a race (its restart, or the menu and online again): the old room and connection
    // go first, so this lobby starts from its own connect.
    if (client->IsConnected()) client->Disconnect();
    // Version 1 in a scene with build index 4 gives "1.4", so lobbies in different scenes connect
    // under different versions.
    const std::string version = GameVersion(Version, gameObject().scene().buildIndex());
    Log::Info("Lobby: connecting to " + endpoint->host + ":" + std::to_string(endpoint->port) + " as version " + version);
    client->Connect(*endpoint, RoomsConnection::kAppId, version);
}

int LobbyBase::RoomPlayerCount() const {
    const NetworkSession* session = NetworkSession::Find();
    const engine::RoomSnapshot* room = session ? session->Room() : nullptr;
    return room ? room->playerCount() : 0;
}

void LobbyBase::Show(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (engine::GameObject* live = o.Get()) live->SetActive(shown);
}

void LobbyBase::PlayAlert() {
    if (engine::AudioSource* alert = alertOnConnect.Get()) alert->Play();
}

void LobbyBase::SendToOthers(const std::string& method, const cars::RemoteArgs& args) {
    NetworkSession* session = NetworkSession::Find();
    const engine::NetworkView* view = photonView.Get();
    if (!session || !view) {
        Log::Warning("Lobby: no network view or session; \"" + method + "\" not sent");
        return;
    }
    session->Call(*view, method, engine::CallTarget::Others, args);
}

// The room's count is taken to include this player, so the third to join gets slot 3.
// connectedPlayers_ goes from 0 to 1 here, and the two older players are added by their "OnJoin"
// calls. The slot is also published as a player property, because PlayerLeft on the other devices
// reads it from the leaver.
void LobbyBase::JoinedRoom() {
    ++connectedPlayers_;
    Race_Manager::player = playerCar.Get();
    slot_ = RoomPlayerCount();
    Race_Manager::playerSpawnPosition = slot_;
    if (engine::RoomsClient* client = NetworkSession::Get().client()) client->SetLocalPlayerProperties({{kScoreKey, slot_}});
    Race_Manager::totalRacers = connectedPlayers_;
    Log::Info("Lobby: joined the room in grid slot " + std::to_string(slot_));
}

// An icon freed by a leaver is used first, and once only; otherwise the fallback index is taken,
// and with neither nothing happens. An index past the last icon is logged, but the alert still
// plays.
void LobbyBase::TakeIcon(const std::string& nickname, std::optional<size_t> fallback) {
    size_t index = 0;
    if (emptyIndex_ >= 0) {
        index = static_cast<size_t>(emptyIndex_);
        emptyIndex_ = -1;
    } else if (fallback) {
        index = *fallback;
    } else {
        return;
    }
    if (index >= IconCount()) {
        Log::Warning("Lobby: no player icon " + std::to_string(index) + " for '" + nickname + "'; shown on none");
    } else {
        ShowPlayerIcon(index, IconName(nickname));
    }
    PlayAlert();
}

void LobbyBase::PlayerEntered(const engine::NetPlayer& player) {
    ++connectedPlayers_;
    // Below 2 nobody is counted beside this player yet, so no icon is filled and no "OnJoin" is
    // sent.
    if (connectedPlayers_ < 2) return;
    Race_Manager::totalRacers = connectedPlayers_;
    // Icons count from 0 and leave out this player: when the count reaches 3, the newcomer's
    // fallback is icon 1.
    TakeIcon(player.nickname, static_cast<size_t>(connectedPlayers_ - 2));
    SendToOthers("OnJoin", {Nickname(), slot_});
}

// Tells a newcomer about an older player. The call goes to everybody else in the room, but a
// device whose count is already complete drops it at the count check. Slot 1 goes to icon 0 unless
// a freed icon is waiting. Outside a room the count is 0, so the call is dropped there too.
void LobbyBase::OnJoinCall(const cars::RemoteArgs& args) {
    const std::optional<std::string> sender = RemoteArg<std::string>(args, 0);
    const std::optional<int> pos = RemoteArg<int>(args, 1);
    if (!sender || !pos) {
        Log::Warning("Lobby: an \"OnJoin\" that is not [nickname, slot] is dropped");
        return;
    }
    if (*pos < 1 || *pos > kMaxRoomPlayers) {
        Log::Warning("Lobby: an \"OnJoin\" from '" + *sender + "' names slot " + std::to_string(*pos) + "; dropped");
        return;
    }
    // Each older player once; repeats beyond the room's count change nothing.
    if (connectedPlayers_ >= RoomPlayerCount()) return;
    ++connectedPlayers_;
    Race_Manager::totalRacers = connectedPlayers_;
    TakeIcon(BoundedName(*sender), static_cast<size_t>(*pos - 1));
}

void LobbyBase::PlayerLeft(const engine::NetPlayer& player) {
    if (isRaceStarted_) return;
    connectedPlayers_ = std::max(0, connectedPlayers_ - 1);
    Race_Manager::totalRacers = connectedPlayers_;
    const size_t index = ResetIconOf(IconName(player.nickname));
    emptyIndex_ = static_cast<int>(index);
    const int count = RoomPlayerCount();
    // Only a player whose slot lies beyond the new count moves. When slot 2 leaves a room of four,
    // the count is 3: slot 4 takes over slot 2, and slots 1 and 3 stay.
    if (slot_ <= count) return;
    const std::optional<int32_t> leaverSlot = engine::IntOf(player.properties, kScoreKey);
    if (!leaverSlot || *leaverSlot < 1 || *leaverSlot > count) {
        // The leaver's slot is unknown or not free: the last slot of the room is, since this
        // player's own was the one beyond the count.
        Log::Warning("Lobby: the leaver '" + player.nickname + "' had no usable slot; taking slot " + std::to_string(count));
        slot_ = std::max(1, count);
    } else {
        slot_ = *leaverSlot;
    }
    Race_Manager::playerSpawnPosition = slot_;
    // Kept current, so the next leaver's slot is read right and no two players share a slot.
    if (engine::RoomsClient* client = NetworkSession::Get().client()) client->SetLocalPlayerProperties({{kScoreKey, slot_}});
    Log::Info("Lobby: took over grid slot " + std::to_string(slot_));
}

void LobbyBase::OnRaceStart(const cars::RemoteArgs&) {
    isRaceStarted_ = true;
    Show(loadingScreen);
}

void LobbyBase::LoadRaceForAll() {
    NetworkSession& session = NetworkSession::Get();
    engine::RoomsClient* client = session.client();
    if (!client || !session.IsMasterClient()) return;
    Show(loadingScreen);
    // Closed before the load, so that nobody joins a room whose race is starting.
    client->SetRoomOpen(false);
    const RaceScene race = RaceSceneFor(GameData::selectedEnvironment, GameData::trackNo);
    GameData::isDay = race.isDay;
    isRaceStarted_ = true;
    // Sent before the load, so the others show their loading screen and stop reacting to leavers.
    SendToOthers("OnRaceStart", {});
    Log::Info("Lobby: loading " + race.scene + " for the room's " + std::to_string(RoomPlayerCount()) + " players");
    session.LoadLevel(race.scene);
}

void LobbyBase::OnDisconnected(engine::DisconnectCause cause) {
    Log::Info(std::string("Lobby: disconnected: ") + engine::ToString(cause));
    // A disconnect this client asked for, as in ConnectNow and OnBack, shows no error panel.
    if (cause != engine::DisconnectCause::ClientDisconnect) Show(somethingWentWrongPanel);
}

void LobbyBase::OnBack() {
    Show(loadingScreen);
    if (NetworkSession* session = NetworkSession::Find()) {
        if (engine::RoomsClient* client = session->client(); client && client->IsConnected()) client->Disconnect();
    }
    if (engine::GameObject* keep = engine::GameObject::Find("DontDestroy")) engine::Destroy(*keep);
    engine::Destroy(gameObject());
    engine::SceneManager::LoadScene(kMainMenuScene);
}

}  // namespace Velomark
