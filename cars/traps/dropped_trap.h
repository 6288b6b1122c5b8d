#pragma once
// What the traps dropped on the track share: who dropped them (the player offline, a car's view id
// online), the picture the trap-hit notice shows, the trap's sound and the racer it caught.
#include <any>
#include <memory>
#include <vector>

#include "cars/car_seams.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/ui/sprite.h"
#include "race/racer_register.h"

namespace cars {

class DroppedTrap : public engine::Behaviour, public IPlayerDeployed, public INetworkInstantiated {
public:
    // The deploying car's view id online (from the instantiation data); 0 offline.
    int viewId = 0;
    bool isDeployedByPlayer = false;
    std::shared_ptr<const engine::Sprite> icon;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> clip;
    engine::Ref<Velomark::Racer_Register> rg;

    void MarkDeployedByPlayer() override { isDeployedByPlayer = true; }
    void OnNetworkInstantiate(const std::vector<std::any>& data) override;

protected:
    void PlayTrapSound();
    // Shows the notice that the player's trap caught this racer (offline).
    void NotifyHit(const engine::GameObject& victim) const;
    // Shows the online notice on the deployer's device.
    void NotifyHitOnline(const std::string& fbid, const engine::GameObject* victim) const;
    // The trap's trigger box, switched on after the arming delay.
    void Arm();
};

// A racer's picture for the trap-hit notice; null when it has none.
std::shared_ptr<const engine::Sprite> AvatarOf(const engine::GameObject* car);
// Reads the deployer's view id from instantiation data ([int]); -1 with a warning otherwise.
int DeployerViewId(const std::vector<std::any>& data, const std::string& who);

}  // namespace cars
