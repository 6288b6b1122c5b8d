#pragma once
// The player's driving inputs: an automatic throttle that a brake control turns to -1, and a
// steering value from tilt or from left and right buttons. The statics are what the player's
// vehicleHandling copies every physics step. Also the HUD's small driving helpers: a brake
// button that follows the thumb, a button shown while touched, and the fire/brake/back buttons.
#include <vector>

#include "platform/core/engine.h"
#include "race/race_seams.h"

class vehicleHandling;

class Controls : public engine::Behaviour {
public:
    // -1 left .. 1 right; the race camera's roll reads it where the race code keeps it.
    static inline float& steerVal = Velomark::PlayerSteering::value;
    // 1 drive, -1 while a brake control is held.
    static inline float acceleration = 0.0f;

    // One control layout per control type (index GameData::controlsType: 0 tilt, else buttons).
    std::vector<engine::Ref<engine::GameObject>> controls;
    bool isLeftPress = false;
    bool isRightPress = false;
    // Steering change per frame while a button is held.
    float steerSpeed = 0.1f;

    void OnEnable() override;
    void Update() override;

    void OnBrake(bool isPress);
    void OnLeftArrow(bool isPress);
    void OnRightArrow(bool isPress);

    static void ResetForTests() {
        steerVal = 0.0f;
        acceleration = 0.0f;
    }
    static void Methods(engine::MethodTable<Controls>& m);

private:
    void ShowLayout();
    void KeyboardStandIn();
};

// Moves under the first touch while it lies in the lower 65 % of the screen.
class BrakeButton : public engine::Behaviour {
public:
    engine::Vector3 defaultPosition;
    static constexpr float kTouchAreaHeight = 0.65f;

    void Start() override;
    void FixedUpdate() override;
};

// Shows its target slightly shrunk while touched.
class ShowButtonOnTouch : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;
    engine::Vector3 defaultPosition;
    bool AlwaysVisible = true;
    bool isInTouch = false;
    static constexpr float kPressedScale = 0.9f;

    void Start() override;
    void OnTouch(bool isPress);
    static void Methods(engine::MethodTable<ShowButtonOnTouch>& m);
};

// The race HUD's buttons. The weapon (guns come later) is reached by method name.
class HudScript : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> FireBulletButton, FireMissileButton, BackButton;
    engine::Ref<engine::Behaviour> weaponScript;
    engine::Ref<vehicleHandling> PlayerCar;

    void OnBackButtonPressed();
    void OnFirePressed();
    void OnFireReleased();
    void OnBrakePressed();
    void OnBrakeReleased();
    static void Methods(engine::MethodTable<HudScript>& m);
};
