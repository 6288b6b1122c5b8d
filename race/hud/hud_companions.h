#pragma once
// Small pieces beside the race HUD: the floating avatar marker over an opponent's car, a
// stand-by avatar for an empty image, a timed self-hide, the out-of-bounds trigger zone and a
// wrong-way sprite switched by the scene.
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "race/hud/hud_widgets.h"
#include "race/race_seams.h"

namespace engine {
class Collider;
}

namespace Velomark {

// Faces the camera 1.5 units above its target's car; goes with the car.
class CarAvatar : public engine::Behaviour {
public:
    static constexpr float kHeight = 1.5f;

    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> cam;
    std::string ID;

    void Update() override;
    // Puts the sprite's picture on the renderer's material: the sprite's whole texture, or its
    // area cut out of an atlas.
    void SetTexture(const std::shared_ptr<const engine::Sprite>& sprite);

private:
    engine::LogOnce log_{"CarAvatar"};
};

// Gives its image a random one of the first six stand-by avatars of the scene's HUD while the
// image has none.
class AvatarCheck : public engine::Behaviour {
public:
    static constexpr int kChoices = 6;
    engine::Ref<engine::Image> img;
    void Update() override;

private:
    engine::LogOnce log_{"AvatarCheck"};
};

// Switches its object off HideTime seconds after each time it is switched on.
class AutoHide : public engine::Behaviour {
public:
    float HideTime = 2.0f;
    void OnEnable() override;
    void DisableIt();
    static void Methods(engine::MethodTable<AutoHide>& m) { m.Add("DisableIt", &AutoHide::DisableIt); }
};

// An out-of-bounds zone: the local player's car entering it is flagged out of bounds on its
// record; the respawn on "_RaceManager" puts it back and clears the flag.
class BoundScript : public engine::Behaviour {
public:
    // The respawn of "_RaceManager".
    engine::InterfaceRef<IPlayerRespawn> respawnManager;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // Contact logic, given the object of the collider that entered.
    void Entered(const engine::GameObject& other);

private:
    engine::LogOnce log_{"BoundScript"};
};

// Shows or hides its sprite on request (bound in the scene).
class ManualWrongWayUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> WrongwaySprite;
    void ShowWrongWayUI();
    void HideWrongwayUI();
    static void Methods(engine::MethodTable<ManualWrongWayUI>& m);
};

}  // namespace Velomark
