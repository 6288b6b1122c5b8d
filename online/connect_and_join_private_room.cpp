/*
 * Runs the private lobby from the connection to the start of the race. Once connected it joins the
 * room named by Constants::joinCode or, when that is empty, creates one under a drawn code.
 * Entering a room leads to OnJoinedRoom, which takes over the room's track and shows the code for
 * sharing. From then on the start button follows the master role and the number of players, while
 * JoinWithCode lets a player enter a friend's code by hand.
 */
#include "online/connect_and_join_private_room.h"

#include "core/game_data.h"
#include "core/shared_state.h"
#include "online/lobby_rules.h"
#include "online/player_identity.h"
#include "platform/net/network_session.h"

namespace Velomark {

using engine::Log;
using engine::NetworkSession;

// The entry "OnJoin" leads to the base class's OnJoinCall; this class's own OnJoin is reached as
// "OnJoinWithCode".
void ConnectAndJoinPrivateRoom::Methods(engine::MethodTable<ConnectAndJoinPrivateRoom>& m) {
    m.Add("OnJoin", &LobbyBase::OnJoinCall);
    m.Add("OnRaceStart", &LobbyBase::OnRaceStart);
    m.Add("OnBack", &LobbyBase::OnBack);
    m.Add("StartRace", &ConnectAndJoinPrivateRoom::StartRace);
    m.Add("OnEnterCode", &ConnectAndJoinPrivateRoom::OnEnterCode);
    m.Add("OnJoinWithCode", &ConnectAndJoinPrivateRoom::OnJoin);
    m.Add("OnInviteFriends", &ConnectAndJoinPrivateRoom::OnInviteFriends);
}

std::string ConnectAndJoinPrivateRoom::Nickname() const { return PlayerIdentityLink::Get().PlayerName(); }

void ConnectAndJoinPrivateRoom::ShowCode(const std::string& code) {
    code_ = code;
    if (engine::Text* t = shareCodeText.Get()) t->text = code;
}

void ConnectAndJoinPrivateRoom::OnConnectedToMaster() {
    NetworkSession& session = NetworkSession::Get();
    session.automaticallySyncScene = true;
    engine::RoomsClient* client = session.client();
    if (!client) return;
    // Set before joining or creating, because players' icons are named after the nickname and
    // found again by it.
    client->SetNickname(Nickname());
    // An accepted invitation or a code typed earlier leaves joinCode filled, which makes this
    // player a guest; otherwise the player hosts.
    if (Constants::joinCode.empty()) {
        isConnecting_ = true;
        CreateWithFreshCode();
    } else {
        isConnecting_ = false;
        ShowCode(Constants::joinCode);
        client->JoinRoom(Constants::joinCode);
    }
}

void ConnectAndJoinPrivateRoom::CreateWithFreshCode() {
    engine::RoomsClient* client = NetworkSession::Get().client();
    if (!client) return;
    // Counted before the request, so the first code is attempt 1. When the tenth fails,
    // OnCreateRoomFailed sees 10 and stops instead of calling back here.
    ++createAttempts_;
    const std::string code = DrawRoomCode();
    engine::RoomOptions options;
    options.maxPlayers = kMaxRoomPlayers;
    // Guests read these two values in OnJoinedRoom to race on the host's track.
    options.customProperties = {{kPropEnvironment, GameData::selectedEnvironment}, {kPropTrack, GameData::trackNo}};
    // Listed for no random join: only the code finds the room.
    options.lobbyProperties.clear();
    options.publishUserId = true;
    // Stores the code before the request, since OnCreateRoomFailed names it in its log; a redraw
    // also replaces the code on screen.
    ShowCode(code);
    client->CreateRoom(code, options);
}

void ConnectAndJoinPrivateRoom::OnCreateRoomFailed(engine::RoomError, const std::string& message) {
    if (createAttempts_ >= kMaxCreateAttempts) {
        Log::Warning("Lobby: no private room after " + std::to_string(createAttempts_) + " codes (" + message + "); giving up");
        Show(somethingWentWrongPanel);
        return;
    }
    Log::Info("Lobby: the code " + code_ + " is taken (" + message + "); drawing another");
    CreateWithFreshCode();
}

// Serves both the join made on connecting and the one from JoinWithCode, so it hides the waiting
// signs of both and offers the code entry again.
void ConnectAndJoinPrivateRoom::OnJoinRoomFailed(engine::RoomError, const std::string& message) {
    Log::Info("Lobby: no private room " + Constants::joinCode + " to join (" + message + ")");
    Show(connectingText, false);
    Show(loadingScreen, false);
    Show(invalidCode);
    Show(enterCodeButton);
}

void ConnectAndJoinPrivateRoom::OnJoinedRoom() {
    // The room's environment and track are the race's; a room whose values are not a track of
    // this game keeps the player's own.
    if (const engine::RoomSnapshot* room = NetworkSession::Get().Room()) {
        const std::optional<int32_t> m = engine::IntOf(room->properties, kPropEnvironment);
        const std::optional<int32_t> t = engine::IntOf(room->properties, kPropTrack);
        const std::optional<int> environment = m ? CheckedEnvironment(*m) : std::nullopt;
        const std::optional<int> track = t ? CheckedTrack(*t) : std::nullopt;
        // Both values are taken or neither. Mixing the room's environment with the player's own
        // track could select a race that nobody else in the room is in.
        if (environment && track) {
            GameData::selectedEnvironment = *environment;
            GameData::trackNo = *track;
        } else {
            Log::Warning("Lobby: the room's \"m\" and \"t\" are not an environment and a track; keeping " +
                         std::to_string(GameData::selectedEnvironment) + " and " + std::to_string(GameData::trackNo));
        }
    }
    Show(connectingText, false);
    Show(inviteCodeText);
    // JoinWithCode hides the code, its caption and the share button while it connects; they come
    // back here.
    if (engine::Text* t = shareCodeText.Get()) t->gameObject().SetActive(true);
    Show(shareButton);
    JoinedRoom();
    Show(loadingScreen, false);
    PlayAlert();
}

void ConnectAndJoinPrivateRoom::OnPlayerEnteredRoom(const engine::NetPlayer& player) {
    // Somebody else has just come in, so the host now has a friend to race with.
    if (NetworkSession::Get().IsMasterClient()) Show(startRaceButton);
    PlayerEntered(player);
}

// index must be below IconCount(), as connectedPlayerIcons is read without a check; addPlayerIcons
// may be the shorter list. The nickname given to the picture's object is the key that ResetIconOf
// searches for.
void ConnectAndJoinPrivateRoom::ShowPlayerIcon(size_t index, const std::string& nickname) {
    if (index < addPlayerIcons.size()) {
        if (engine::GameObject* add = addPlayerIcons[index].Get()) {
            add->SetActive(false);
            add->SetName(nickname);
        }
    }
    if (engine::Image* picture = connectedPlayerIcons[index].Get()) {
        picture->sprite = connectedImage;
        picture->gameObject().SetActive(true);
        picture->gameObject().SetName(nickname);
    }
}

size_t ConnectAndJoinPrivateRoom::ResetIconOf(const std::string& nickname) {
    size_t index = 0;
    for (size_t i = 0; i < connectedPlayerIcons.size(); ++i) {
        const engine::Image* picture = connectedPlayerIcons[i].Get();
        if (picture && picture->gameObject().name() == nickname) {
            index = i;
            break;
        }
    }
    if (index < connectedPlayerIcons.size()) {
        if (engine::Image* picture = connectedPlayerIcons[index].Get()) {
            // The neutral name frees the slot: a later search for the departed nickname no longer
            // finds it.
            picture->gameObject().SetName("image");
            picture->gameObject().SetActive(false);
            picture->transform().SetLocalScale(engine::Vector3::one());
        }
    }
    if (index < addPlayerIcons.size()) Show(addPlayerIcons[index]);
    return index;
}

void ConnectAndJoinPrivateRoom::OnPlayerLeftRoom(const engine::NetPlayer& player) {
    if (isRaceStarted_) return;
    // Saved first because PlayerLeft may change the count. From 2 players, 2 - 1 leaves the host
    // alone and the button goes; from 3 it stays.
    const int before = connectedPlayers_;
    PlayerLeft(player);
    if (before - 1 <= 1 && NetworkSession::Get().IsMasterClient()) Show(startRaceButton, false);
}

void ConnectAndJoinPrivateRoom::OnMasterClientSwitched(const engine::NetPlayer&) {
    if (isRaceStarted_) return;
    // A guest that becomes master has had no start button so far. It gets one only if at least two
    // players are counted.
    if (NetworkSession::Get().IsMasterClient() && connectedPlayers_ >= 2) Show(startRaceButton);
}

void ConnectAndJoinPrivateRoom::StartRace() {
    // Checked again on the press, since the role can change while the button is on screen.
    if (!NetworkSession::Get().IsMasterClient() || isRaceStarted_) return;
    LoadRaceForAll();
}

void ConnectAndJoinPrivateRoom::OnEnterCode() {
    Show(invalidCode, false);
    Show(enterCodeButton, false);
    Show(enterCodePanel);
    Show(eneterCodeInvalidText, false);
}

// Accepts an input field or a plain text. With neither, the code stays empty and JoinWithCode
// refuses it for its length.
void ConnectAndJoinPrivateRoom::OnJoin(engine::Ref<engine::GameObject> codeField) {
    std::string code;
    if (engine::GameObject* field = codeField.Get()) {
        if (auto* input = field->GetComponent<engine::InputField>()) {
            code = input->text();
        } else if (auto* text = field->GetComponent<engine::Text>()) {
            code = text->text;
        }
    }
    JoinWithCode(code);
}

void ConnectAndJoinPrivateRoom::JoinWithCode(const std::string& code) {
    size_t characters = 0;
    // Counts UTF-8 characters rather than bytes: continuation bytes have the top bits 10 and are
    // skipped, so a two-byte letter counts once. Only the length is checked here, not that the
    // characters are digits.
    for (unsigned char c : code) characters += (c & 0xC0) != 0x80;
    if (characters != kRoomCodeLength) {
        Show(eneterCodeInvalidText);
        return;
    }
    Show(eneterCodeInvalidText, false);
    // Kept beyond this call: OnJoinRoomFailed reports it, and OnConnectedToMaster joins by it
    // after a new connection.
    Constants::joinCode = code;
    ShowCode(code);
    Show(enterCodePanel, false);
    Show(inviteCodeText, false);
    if (engine::Text* t = shareCodeText.Get()) t->gameObject().SetActive(false);
    Show(shareButton, false);
    Show(connectingText);
    if (engine::RoomsClient* client = NetworkSession::Get().client()) client->JoinRoom(code);
}

void ConnectAndJoinPrivateRoom::OnInviteFriends(engine::Ref<engine::GameObject>) { Show(spinner); }

}  // namespace Velomark
