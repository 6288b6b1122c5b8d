#include "online/account_links.h"

#include "core/shared_state.h"
#include "online/lobby_rules.h"
#include "online/playfab_manager.h"
#include "platform/core/engine.h"

namespace Velomark {

namespace {

const std::string& Or(const std::string& value, const std::string& fallback) { return value.empty() ? fallback : value; }

std::unique_ptr<PrivateRoomInvitations>& Invitations() {
    static std::unique_ptr<PrivateRoomInvitations> invitations;
    return invitations;
}

}  // namespace

AccountPlayerIdentity::AccountPlayerIdentity(std::shared_ptr<const IPlayerIdentity> guest) : guest_(std::move(guest)) {}

std::string AccountPlayerIdentity::PlayerID() const {
    const std::string guest = guest_->PlayerID();
    return PlayfabManager::isLoggedIn ? Or(PlayfabManager::PlayerID, guest) : guest;
}

std::string AccountPlayerIdentity::PlayerName() const {
    const std::string guest = guest_->PlayerName();
    return PlayfabManager::isLoggedIn ? Or(PlayfabManager::PlayerName, guest) : guest;
}

std::string AccountPlayerIdentity::PlayerGameName() const {
    const std::string guest = guest_->PlayerGameName();
    return PlayfabManager::isLoggedIn ? Or(PlayfabManager::PlayerGameName, guest) : guest;
}

void PrivateRoomInvitations::JoinInvitedRoom(const std::string& roomId, const std::string& modeType) {
    // Counted as the code panel counts: characters, not bytes.
    size_t characters = 0;
    for (unsigned char c : roomId) characters += (c & 0xC0) != 0x80;
    if (characters != kRoomCodeLength) {
        engine::Log::Warning("Invitation: the room '" + roomId + "' is not a room code; it is ignored");
        return;
    }
    engine::Log::Info("Invitation: joining the private room " + roomId + " (mode '" + modeType + "')");
    Constants::isMultiplayerSelected = true;
    Constants::isPrivateModeSelected = true;
    Constants::joinCode = roomId;
    engine::SceneManager::LoadScene(kPrivateLobbyScene);
}

void LinkAccountsToRooms() {
    if (!Invitations()) {
        PlayerIdentityLink::Set(std::make_shared<AccountPlayerIdentity>(std::make_shared<GuestIdentity>()));
        Invitations() = std::make_unique<PrivateRoomInvitations>();
    }
    IPrivateRoomInvitation::Register(Invitations().get());
}

void UnlinkAccountsFromRooms() {
    if (!Invitations()) return;
    IPrivateRoomInvitation::Unregister(Invitations().get());
    Invitations().reset();
    PlayerIdentityLink::Set(nullptr);
}

}  // namespace Velomark
