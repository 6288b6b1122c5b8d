/*
 * Creates the guest identity on the first Get with nothing linked and keeps it, so later calls
 * return the same random id.
 */
#include "online/player_identity.h"

#include "platform/core/random.h"

namespace Velomark {

GuestIdentity::GuestIdentity() : id_(std::to_string(engine::Random::Range(1, 999))), name_("Player") {}

const IPlayerIdentity& PlayerIdentityLink::Get() {
    if (!identity_) identity_ = std::make_shared<GuestIdentity>();
    return *identity_;
}

}  // namespace Velomark
