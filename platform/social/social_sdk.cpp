#include "platform/social/social_sdk.h"

#include <optional>

namespace engine {
namespace {
std::unique_ptr<SocialSdk>& Slot() {
    static std::unique_ptr<SocialSdk> sdk;
    return sdk;
}
std::optional<bool>& ReachableOverride() {
    static std::optional<bool> value;
    return value;
}
}  // namespace

SocialSdk* SocialSdk::Current() { return Slot().get(); }
void SocialSdk::SetCurrent(std::unique_ptr<SocialSdk> sdk) { Slot() = std::move(sdk); }

// Everything this game talks to runs on loopback, which is always there.
bool Reachability::Internet() { return ReachableOverride().value_or(true); }
void Reachability::SetForTests(bool reachable) { ReachableOverride() = reachable; }
void Reachability::ResetForTests() { ReachableOverride().reset(); }

}  // namespace engine
