/*
 * Fills in what the dropped traps have in common: the deployer's view id from the instantiation
 * data, the one-shot sound, the two hit notices and the arming of the trigger box. A missing sound
 * source, clip or notice manager makes the call concerned do nothing.
 */
#include "cars/traps/dropped_trap.h"

#include "cars/traps/trap_detail_manager.h"
#include "cars/traps/trap_links.h"
#include "platform/physics/physics.h"
#include "race/racer_register.h"

namespace cars {

int DeployerViewId(const std::vector<std::any>& data, const std::string& who) {
    if (!data.empty()) {
        // The pointer form of any_cast returns null for a value of another type instead of
        // throwing, so wrong data ends in the same warning and -1 as an empty list.
        if (const int* id = std::any_cast<int>(&data[0])) return *id;
    }
    engine::Log::Warning(who + ": the instantiation data carries no view id; the trap knows no deployer");
    return -1;
}

void DroppedTrap::OnNetworkInstantiate(const std::vector<std::any>& data) { viewId = DeployerViewId(data, ClassName()); }

void DroppedTrap::PlayTrapSound() {
    if (engine::AudioSource* s = audioSource.Get(); s && clip) s->PlayOneShot(clip);
}

std::shared_ptr<const engine::Sprite> AvatarOf(const engine::GameObject* car) {
    // A null car, a car without a register and a register without a picture all give null, so the
    // notice is still shown, only without an avatar.
    const Velomark::Racer_Register* reg = car ? traps::RegisterOf(*car) : nullptr;
    if (!reg || !reg->Avatar) return nullptr;
    return engine::Sprite::Create(reg->Avatar, reg->Avatar->name);
}

void DroppedTrap::NotifyHit(const engine::GameObject& victim) const {
    if (TrapDetailManager* notice = TrapDetailManager::Get()) notice->ShowTrapDetail(icon, AvatarOf(&victim));
}

void DroppedTrap::NotifyHitOnline(const std::string& fbid, const engine::GameObject* victim) const {
    if (TrapDetailManager* notice = TrapDetailManager::Get()) notice->ShowTrapDetailOnline(icon, fbid, AvatarOf(victim));
}

void DroppedTrap::Arm() {
    if (auto* box = GetComponent<engine::BoxCollider>()) {
        box->SetEnabled(true);
    } else {
        engine::Log::Warning(ClassName() + " on '" + gameObject().name() + "' has no trigger box; it never goes off");
    }
}

}  // namespace cars
