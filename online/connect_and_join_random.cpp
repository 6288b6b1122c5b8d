/*
 * Finds a public room for the chosen environment and track, or makes one, and starts the race when
 * a countdown ends. A failed random join leads to CreateRoom, and entering a room starts the timer
 * that Update runs down. TimerRanOut then decides by role and player count: the master loads the
 * race or closes an empty lobby, while a guest waits for the master under a second timer. If the
 * master leaves during that wait, OnMasterClientSwitched lets the successor take the same
 * decision.
 */
#include "online/connect_and_join_random.h"

#include <cmath>

#include "core/game_data.h"
#include "online/lobby_rules.h"
#include "online/player_identity.h"
#include "platform/net/network_session.h"

namespace Velomark {

using engine::Log;
using engine::NetworkSession;

void ConnectAndJoinRandom::Methods(engine::MethodTable<ConnectAndJoinRandom>& m) {
    m.Add("OnJoin", &LobbyBase::OnJoinCall);
    m.Add("OnRaceStart", &LobbyBase::OnRaceStart);
    m.Add("OnBack", &LobbyBase::OnBack);
    m.Add("OnTryAgain", &ConnectAndJoinRandom::OnTryAgain);
}

// The player ID, not the name as in the private lobby, is the nickname here, and so also the key
// by which icons are found.
std::string ConnectAndJoinRandom::Nickname() const { return PlayerIdentityLink::Get().PlayerID(); }

void ConnectAndJoinRandom::OnConnectedToMaster() {
    NetworkSession& session = NetworkSession::Get();
    session.automaticallySyncScene = true;
    engine::RoomsClient* client = session.client();
    if (!client) return;
    client->SetNickname(Nickname());
    client->JoinRandomRoom({{kPropEnvironment, GameData::selectedEnvironment}, {kPropTrack, GameData::trackNo}}, 0);
}

// An ordinary step rather than an error: the first player to pick a track finds no room and
// becomes its host.
void ConnectAndJoinRandom::OnJoinRandomFailed(engine::RoomError, const std::string& message) {
    Log::Info("Lobby: no public room to join (" + message + "); making one");
    engine::RoomOptions options;
    options.maxPlayers = kMaxRoomPlayers;
    options.visible = true;
    options.open = true;
    options.customProperties = {{kPropEnvironment, GameData::selectedEnvironment}, {kPropTrack, GameData::trackNo}};
    // Listed so that the filter in OnConnectedToMaster can match them; a room without them would
    // not be found by track.
    options.lobbyProperties = {kPropEnvironment, kPropTrack};
    if (engine::RoomsClient* client = NetworkSession::Get().client()) client->CreateRoom("", options);
}

void ConnectAndJoinRandom::OnCreateRoomFailed(engine::RoomError, const std::string& message) {
    Log::Warning("Lobby: the public room could not be made: " + message);
    Show(somethingWentWrongPanel);
}

void ConnectAndJoinRandom::OnJoinedRoom() {
    JoinedRoom();
    // Each device counts from its own entry, so one that joins later also runs out later than the
    // master.
    startTimer_ = true;
    Show(loadingScreen, false);
    PlayAlert();
}

void ConnectAndJoinRandom::Update() {
    if (startTimer_) {
        timer_ -= engine::Time::deltaTime();
        // Fractions are cut off, so 9.8 shows as 9. A long frame that takes the timer from 0.3 to
        // -1.2 still shows 0.
        if (engine::Text* t = timerText.Get()) t->text = std::to_string(static_cast<int>(std::max(0.0f, timer_)));
        if (timer_ <= 0.0f) {
            // Cleared before the call so that the countdown ends once. timerDone_ stays set, which
            // is how OnMasterClientSwitched knows that the decision is already due.
            startTimer_ = false;
            timerDone_ = true;
            TimerRanOut();
        }
    }
    if (startErrorTimer_) {
        errorTimer_ -= engine::Time::deltaTime();
        if (errorTimer_ <= 0.0f) {
            startErrorTimer_ = false;
            Show(errorDailogue);
        }
    }
}

void ConnectAndJoinRandom::TimerRanOut() {
    NetworkSession& session = NetworkSession::Get();
    if (!session.IsMasterClient()) {
        // A guest cannot start the race itself. It gives the master a further wait, and Update
        // shows the error dialog if that runs out too.
        startErrorTimer_ = true;
        return;
    }
    if (RoomPlayerCount() <= 1) {
        Show(errorDailogue2);
        // Nobody can start a race here any more: later players must not be matched into it.
        if (engine::RoomsClient* client = session.client()) client->SetRoomOpen(false);
        Log::Info("Lobby: alone when the timer ran out; the room is closed to new players");
        return;
    }
    LoadRaceForAll();
}

// With the timer still running nothing is needed here: TimerRanOut asks for the role when it ends
// and finds the new master.
void ConnectAndJoinRandom::OnMasterClientSwitched(const engine::NetPlayer&) {
    // A guest whose own timer already ran out waits for a master that has gone: as the new
    // master it does what the master would have done.
    if (isRaceStarted_ || !timerDone_ || !NetworkSession::Get().IsMasterClient()) return;
    Log::Info("Lobby: now the master, with the timer already run out");
    // Stops and refills the guest's wait, and hides its dialog in case it is already up, because
    // this device now decides for the room.
    startErrorTimer_ = false;
    errorTimer_ = kErrorSeconds;
    Show(errorDailogue, false);
    TimerRanOut();
}

void ConnectAndJoinRandom::OnPlayerEnteredRoom(const engine::NetPlayer& player) {
    PlayerEntered(player);
}

namespace {

// A picture may carry a "Name" text that says whose it is.
void SetPictureLabel(engine::Image& picture, const std::string& words) {
    if (engine::Transform* label = picture.transform().Find("Name")) {
        if (auto* text = label->gameObject().GetComponent<engine::Text>()) text->text = words;
    }
}

}  // namespace

// index must be below dps.size(), as dps is read without a check, while searchingIcons may be
// shorter.
void ConnectAndJoinRandom::ShowPlayerIcon(size_t index, const std::string& nickname) {
    if (index < searchingIcons.size()) Show(searchingIcons[index], false);
    if (engine::Image* picture = dps[index].Get()) {
        picture->gameObject().SetName(nickname);
        SetPictureLabel(*picture, nickname);
    }
}

// Finds the picture by its object's name and undoes what ShowPlayerIcon set. Unlike in the private
// lobby the picture stays active and goes back to the default image, with the searching icon shown
// again. The slot's index is returned to the caller.
size_t ConnectAndJoinRandom::ResetIconOf(const std::string& nickname) {
    size_t index = 0;
    for (size_t i = 0; i < dps.size(); ++i) {
        const engine::Image* picture = dps[i].Get();
        if (picture && picture->gameObject().name() == nickname) {
            index = i;
            break;
        }
    }
    if (index < dps.size()) {
        if (engine::Image* picture = dps[index].Get()) {
            picture->gameObject().SetName("image");
            SetPictureLabel(*picture, "");
            picture->sprite = defaultImage;
            picture->transform().SetLocalScale(engine::Vector3::one());
        }
    }
    if (index < searchingIcons.size()) Show(searchingIcons[index]);
    return index;
}

void ConnectAndJoinRandom::OnPlayerLeftRoom(const engine::NetPlayer& player) { PlayerLeft(player); }

// Starts over by loading the lobby scene anew, so the timers and flags held in this object begin
// fresh. An open connection is dropped first, which also gives up the old room.
void ConnectAndJoinRandom::OnTryAgain() {
    Show(loadingScreen);
    if (NetworkSession* session = NetworkSession::Find()) {
        if (engine::RoomsClient* client = session->client(); client && client->IsConnected()) client->Disconnect();
    }
    engine::Destroy(gameObject());
    engine::SceneManager::LoadScene(kPublicLobbyScene);
}

}  // namespace Velomark
