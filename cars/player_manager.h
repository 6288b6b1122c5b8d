#pragma once
// The hub of a race scene: the local player's car, the race manager, the nitro tank and the
// boost flag every car's drive step reads, the player's trap drops and whether an object is the
// local player's car. And the HUD's nitro button, which starts and ends the turbo and recharges.
#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "race/race_seams.h"

namespace Velomark {
class Race_Manager;
}
class vehicleHandling;
class CharacterAnimationController;

class PlayerManagerScript : public engine::Behaviour, public Velomark::ITrapDeployer {
public:
    // After the race manager, which creates the player's car in its Start.
    static constexpr int kExecutionOrder = 100;

    // The last hub created; never cleared, reads as null once that hub is gone.
    static inline engine::Ref<PlayerManagerScript> instance;

    engine::Ref<Velomark::Race_Manager> _RaceManager;
    engine::Ref<CharacterAnimationController> _animController;
    engine::Ref<engine::GameObject> Car;
    engine::Ref<engine::GameObject> NitroButton;
    engine::Ref<engine::AudioSource> source;
    std::shared_ptr<engine::AudioClip> oilClip, iceClip, rocketClip, trapClip;
    bool BoostON = false;
    float _Nitro = 0.0f;
    engine::Vector3 buttonScale;
    engine::Quaternion trapRot = engine::Quaternion::identity();

    // The trap kinds of the power-ups, as the deploy buttons pass them.
    enum TrapKind { kBomb = 0, kIceShot = 1, kNitro = 2, kSpikeTrap = 3, kOilSpill = 4, kRocket = 5, kTrapKindCount = 6 };
    static constexpr float kEmptyBelow = 0.01f;
    static constexpr float kDropAboveGround = 0.15f;
    static constexpr float kDropWithoutGround = 0.3f;
    static constexpr int kGroundRayIgnoredLayer = 9;

    vehicleHandling* _vehicleHandling() const;
    bool isEmpty() const { return _Nitro < kEmptyBelow; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    void SetCar();
    bool isMine(const engine::GameObject* g) const;
    void addNitro(int val);
    void burn(float delta);
    void DeployTrap();
    void DeployTrapFromHud(int i) override;

    // The drop point's height and, on a ground hit, the new trap rotation (the car's yaw).
    float GroundHeight();
    static void ResetForTests() { instance.Reset(); }
    static void Methods(engine::MethodTable<PlayerManagerScript>& m);

private:
    void Deploy(int kind, bool fromHud);
    engine::GameObject* Place(const std::string& path, const engine::Vector3& at, const engine::Quaternion& rotation,
                              bool withViewId);
    void Play(const std::shared_ptr<engine::AudioClip>& clip);
};

// The HUD's nitro button: starts the turbo, ends a running one, and recharges for 10 s after use.
class BoosterScript : public engine::Behaviour {
public:
    engine::Ref<engine::Image> NitroButtonFiller;
    engine::Ref<engine::GameObject> FillNitroButton;
    engine::Ref<engine::GameObject> Wind;
    bool WindOn = true;
    bool IsNitroEmpty = true;
    // Filler growth per second while recharging.
    static constexpr float kRechargeRate = 0.1f;

    void Start() override;
    void FixedUpdate() override;

    void NOSButtonDown();
    void OnEmptyNitro();
    void fillNitro();
    void windOn_Off();
    // The recharge filler's amount (kept when the button has no filler image).
    float fillAmount() const { return fill_; }
    static void Methods(engine::MethodTable<BoosterScript>& m);

private:
    engine::Button* button() const { return GetComponent<engine::Button>(); }
    void NitroAction();
    void SetFill(float value);
    float fill_ = 0.0f;
};
