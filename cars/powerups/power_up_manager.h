#pragma once
// Power-up boxes and the roll they start. PowerUps is the box on the track: the player's car
// driving through it rolls a power-up, an AI car uses one of its own, and the box comes back 3 s
// later. PowerUpManager is the HUD side: the spinning cube of the roll, the deploy button that
// shows the rolled kind, the aim icon of the kinds that are aimed, the nitro kind and the
// first-roll tutorial.
#include <memory>

#include "cars/car_seams.h"
#include "cars/player_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

class PowerUpManager : public engine::Behaviour, public cars::IPowerUps, public cars::IPowerUpButtons {
public:
    static constexpr float kRollSeconds = 2.3f;
    // The button pulse: up to 1.3 times its size in 0.1 s, then back with a bounce in 0.5 s.
    static constexpr float kPulseScale = 1.3f;
    static constexpr float kPulseGrowSeconds = 0.1f;
    static constexpr float kPulseSettleSeconds = 0.5f;
    static constexpr const char* kEmptyNitroLine = "Plaese fill the Nitro to boost your speed .... (:  ";

    // The earlier set of power-ups, kept for ActivateSpecificPowerUp.
    enum powerUpType { NITRO = 0, SHIELD = 1, WEAPON = 2 };

    // The manager last enabled.
    static inline engine::Ref<PowerUpManager> Instance;

    engine::Ref<engine::GameObject> randomizorCube;
    engine::Ref<engine::Image> deployButton;
    std::shared_ptr<const engine::Sprite> bombSprite, iceCubeSprite, nitroSprite, trapSprite, oilSpilSprite, rocketSprite;
    engine::Ref<engine::GameObject> aimIcon;
    engine::Ref<engine::GameObject> black, blank, tutorialmsg;
    bool istutorialshown = false;

    void OnEnable() override;
    void Start() override;

    // Starts a roll; called by a box.
    void SelectRandomPowerUp();
    // The timed call that ends a roll.
    void RandomPowerUpSelected();
    void NitroPressed() override;
    void Nitro();
    void OnEmptyNitro();
    void DisableTutoril();

    // Nothing in the game calls these.
    void ActivatePowerUp() {}
    void ActivateSpecificPowerUp(int type);
    // A short pulse of the button's scale.
    void AnimateButton(engine::GameObject& button);
    void AnimateButtonCallback();

    int selectedPowerUp() const override { return selected_; }
    void HideDeployButton() override;
    engine::Button* ShownTutorialButton() const override;
    engine::Button* ShownDeployButton() const override;

    // The deploy button's picture for a kind; null (with a warning) for an index outside 0-5.
    std::shared_ptr<const engine::Sprite> SpriteFor(int kind) const;
    static bool Aims(int kind) { return kind == PlayerManagerScript::kIceShot || kind == PlayerManagerScript::kRocket; }

    static void ResetForTests() { Instance.Reset(); }
    static void Methods(engine::MethodTable<PowerUpManager>& m);

private:
    void ShowKind(int kind);
    int selected_ = 0;
    engine::Ref<engine::GameObject> pulsed_;
};

class PowerUps : public engine::Behaviour {
public:
    static constexpr float kRespawnSeconds = 3.0f;

    engine::Ref<PowerUpManager> powerUp;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // Shown: its renderer on, every child shown, and cars meeting its trigger take it.
    bool isShown() const { return shown_; }

private:
    void Show(bool show);
    engine::Routine Respawn();
    void TakenByPlayer(engine::GameObject& root);
    void TakenByAi(engine::Collider& other);
    bool shown_ = true;
    engine::LogOnce log_{"PowerUps"};
};
