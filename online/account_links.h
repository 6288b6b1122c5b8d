#pragma once
// Where the accounts meet the rooms: the signed-in player is who the lobbies and the race say
// this player is, and an invitation's room is joined through the private lobby.
#include <memory>
#include <string>

#include "online/deep_links.h"
#include "online/player_identity.h"

namespace Velomark {

// The account manager's player while signed in (its id, name and racer name), the run's guest
// while signed out. A field the account has not filled yet is the guest's. The guest is drawn on
// first use, so runs that never go online draw nothing from the run's generator for it.
class AccountPlayerIdentity final : public IPlayerIdentity {
public:
    AccountPlayerIdentity() = default;
    explicit AccountPlayerIdentity(std::shared_ptr<const IPlayerIdentity> guest) : guest_(std::move(guest)) {}
    std::string PlayerID() const override;
    std::string PlayerName() const override;
    std::string PlayerGameName() const override;

private:
    const IPlayerIdentity& Guest() const;
    mutable std::shared_ptr<const IPlayerIdentity> guest_;
};

// An invitation's room code becomes the private lobby's join code and the private lobby opens,
// which joins that room once it is connected; the room's own environment and track then hold.
class PrivateRoomInvitations final : public IPrivateRoomInvitation {
public:
    void JoinInvitedRoom(const std::string& roomId, const std::string& modeType) override;
};

// Links both for the run; the second call changes nothing.
void LinkAccountsToRooms();
void UnlinkAccountsFromRooms();

}  // namespace Velomark
