#pragma once
// Small components the menu screens use: the camera flight between screen poses, an image that
// fades in, the looping swipe hint, a menu buggy shown after a delay, an element that takes
// pointers only while active, and UIManager's few bound operations.
#include <vector>

#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace Velomark {

class MenuManager;

class CameraFlying : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> camera;
    float flyingSpeed = 1.0f;  // seconds per flight
    std::vector<engine::Ref<engine::GameObject>> CameraPositions;
    int currentPos = 0;

    // A move and a rotation together, linear; a flight under way is not cancelled.
    void FlyCamera(engine::GameObject& pose);
    void FlyCameraRight();
    void FlyCameraLeft();
    static void Methods(engine::MethodTable<CameraFlying>& m);

private:
    void FlyToStep();
};

class AlphaFade : public engine::Behaviour {
public:
    engine::Ref<engine::Graphic> alphaImage;
    int fillRate = 20;  // thousandths of alpha per frame
    bool skipFirst = false;
    engine::Color tempColor;
    bool fadeIn = true;

    void OnEnable() override;
    void Update() override;
    void StartFade();
    static void Methods(engine::MethodTable<AlphaFade>& m);
};

class SwipeArrowAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> firstArrow, secondArrow, thirdArrow;
    engine::Vector3 startPosition, firstPosition, secondPosition, thirdPosition;  // local

    static constexpr float kStepOne = 0.2f;
    static constexpr float kStepTwo = 0.2f;
    static constexpr float kStepThree = 1.6f;

    void Start() override { AnimateOne(); }
    void AnimateOne();
    void AnimateTwo();
    void AnimateThree();
    static void Methods(engine::MethodTable<SwipeArrowAnimation>& m);

private:
    void Step(const engine::Vector3& target, float time, const char* next);
};

class EnableMenuCar : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Buggy;
    void Start() override { Invoke("EnableCar", 2.0f); }
    void EnableCar();
    static void Methods(engine::MethodTable<EnableMenuCar>& m) { m.Add("EnableCar", &EnableMenuCar::EnableCar); }
};

class IgnoreUiRaycastWhenInactive : public engine::Behaviour, public engine::ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(const engine::Vector2& screenPoint) override;
};

class UI_SlideIn : public engine::Behaviour {};

class UIManager : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> waterSplash;
    bool iswaterSplashRunning = false;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<MenuManager> _mManager;

    static constexpr float kSplashSeconds = 1.5f;

    void Start() override;
    void OnFacebookLoginSuccessfull();
    void RestartGame();
    void LoadMultiplayerConnectionScene();
    void TurnOnWaterSplash();
    void LoginWithFacebook() {}
    void SignOutFromFaceBook() {}
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    engine::Routine SplashRoutine();
    static void Methods(engine::MethodTable<UIManager>& m);
};

}  // namespace Velomark
