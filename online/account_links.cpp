/*
 * Gives the rooms the signed-in player's identity and turns an invitation into a private lobby
 * join. LinkAccountsToRooms installs both links and UnlinkAccountsFromRooms takes them down.
 */
#include "online/account_links.h"

#include "core/shared_state.h"
#include "online/lobby_rules.h"
#include "online/playfab_manager.h"
#include "platform/core/engine.h"

namespace Velomark {

namespace {

// Owns the handler; a null pointer here also means that nothing is linked.
std::unique_ptr<PrivateRoomInvitations>& Invitations() {
    static std::unique_ptr<PrivateRoomInvitations> invitations;
    return invitations;
}

}  // namespace

// The guest is kept once made, so the id and both names come from the same one.
const IPlayerIdentity& AccountPlayerIdentity::Guest() const {
    if (!guest_) guest_ = std::make_shared<GuestIdentity>();
    return *guest_;
}

// Each getter falls back by itself: an account with an id but no name yet gives its own id and the
// guest's name.
std::string AccountPlayerIdentity::PlayerID() const {
    if (PlayfabManager::isLoggedIn && !PlayfabManager::PlayerID.empty()) return PlayfabManager::PlayerID;
    return Guest().PlayerID();
}

std::string AccountPlayerIdentity::PlayerName() const {
    if (PlayfabManager::isLoggedIn && !PlayfabManager::PlayerName.empty()) return PlayfabManager::PlayerName;
    return Guest().PlayerName();
}

std::string AccountPlayerIdentity::PlayerGameName() const {
    if (PlayfabManager::isLoggedIn && !PlayfabManager::PlayerGameName.empty()) return PlayfabManager::PlayerGameName;
    return Guest().PlayerGameName();
}

void PrivateRoomInvitations::JoinInvitedRoom(const std::string& roomId, const std::string& modeType) {
    // Counted as the code panel counts: characters, not bytes.
    size_t characters = 0;
    // UTF-8 continuation bytes (10xxxxxx) are not counted: "é" is C3 A9, and only C3 adds one.
    for (unsigned char c : roomId) characters += (c & 0xC0) != 0x80;
    if (characters != kRoomCodeLength) {
        engine::Log::Warning("Invitation: the room '" + roomId + "' is not a room code; it is ignored");
        return;
    }
    engine::Log::Info("Invitation: joining the private room " + roomId + " (mode '" + modeType + "')");
    // Set before the load, so the lobby scene finds the mode and code in place.
    Constants::isMultiplayerSelected = true;
    Constants::isPrivateModeSelected = true;
    Constants::joinCode = roomId;
    engine::SceneManager::LoadScene(kPrivateLobbyScene);
}

void LinkAccountsToRooms() {
    if (!Invitations()) {
        PlayerIdentityLink::Set(std::make_shared<AccountPlayerIdentity>());
        Invitations() = std::make_unique<PrivateRoomInvitations>();
    }
    // A repeated call registers the same object again.
    IPrivateRoomInvitation::Register(Invitations().get());
}

void UnlinkAccountsFromRooms() {
    if (!Invitations()) return;
    // Registration holds a raw pointer, so it must end before the object is destroyed.
    IPrivateRoomInvitation::Unregister(Invitations().get());
    Invitations().reset();
    PlayerIdentityLink::Set(nullptr);
}

}  // namespace Velomark
