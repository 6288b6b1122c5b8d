/*
 * Holds the menu's moving parts and the actions that are called by name through the Methods
 * tables: camera flights, a fade-in, a looping swipe hint, and UIManager's scene changes, login
 * hand-over and water splash. Flights and the hint leave their motion to tweens, while the fade is
 * stepped in Update. The hint's steps pass method names as text, so renaming one means changing
 * both its Methods entry and the step that names it.
 */
#include "frontend/menu_helpers.h"

#include <algorithm>

#include "core/shared_state.h"
#include "frontend/menu_manager.h"
#include "platform/tween/tween.h"

using namespace engine;

namespace Velomark {

// ---- camera flight ----

void CameraFlying::Methods(MethodTable<CameraFlying>& m) {
    m.Add("FlyCameraRight", &CameraFlying::FlyCameraRight);
    m.Add("FlyCameraLeft", &CameraFlying::FlyCameraLeft);
}

void CameraFlying::FlyCamera(GameObject& pose) {
    GameObject* cam = camera.Get();
    if (!cam) {
        Log::Warning("CameraFlying: no camera to fly");
        return;
    }
    TweenOptions options;
    // flyingSpeed serves as a duration: a larger value gives a slower flight. Move and turn share
    // it, so they end together.
    options.time = flyingSpeed;
    options.ease = Ease::Linear;
    Tween::MoveTo(*cam, pose.transform().position(), options);
    Tween::RotateTo(*cam, pose.transform().eulerAngles(), options);
}

void CameraFlying::FlyCameraRight() {
    if (CameraPositions.empty()) return;
    // Wraps at the end: with four poses, the step from 3 goes to 0, and FlyCameraLeft goes from 0
    // to 3.
    currentPos = currentPos + 1 >= static_cast<int>(CameraPositions.size()) ? 0 : currentPos + 1;
    FlyToStep();
}

void CameraFlying::FlyCameraLeft() {
    if (CameraPositions.empty()) return;
    currentPos = currentPos - 1 < 0 ? static_cast<int>(CameraPositions.size()) - 1 : currentPos - 1;
    FlyToStep();
}

void CameraFlying::FlyToStep() {
    // An index outside the list, as after the list was shortened, falls back to the first pose.
    if (currentPos < 0 || currentPos >= static_cast<int>(CameraPositions.size())) currentPos = 0;
    if (GameObject* pose = CameraPositions[static_cast<size_t>(currentPos)].Get()) FlyCamera(*pose);
}

// ---- fade-in ----

void AlphaFade::Methods(MethodTable<AlphaFade>& m) { m.Add("StartFade", &AlphaFade::StartFade); }

void AlphaFade::OnEnable() {
    // Skips only the first enabling, which leaves the image's alpha as it was; Update still raises
    // it from there.
    if (skipFirst) {
        skipFirst = false;
        return;
    }
    StartFade();
}

void AlphaFade::StartFade() {
    Graphic* image = alphaImage.Get();
    if (!image) return;
    tempColor = image->color;
    tempColor.a = 0.001f;
    image->color = tempColor;
}

void AlphaFade::Update() {
    Graphic* image = alphaImage.Get();
    if (!image) return;
    tempColor = image->color;
    // The fade is counted in frames, not seconds: with a fillRate of 10, alpha grows by 0.01 a
    // frame and gets from 0.001 to 1 in 100 frames.
    tempColor.a = std::min(1.0f, tempColor.a + static_cast<float>(fillRate) * 0.001f);
    image->color = tempColor;
}

// ---- swipe hint ----

void SwipeArrowAnimation::Methods(MethodTable<SwipeArrowAnimation>& m) {
    m.Add("AnimateOne", &SwipeArrowAnimation::AnimateOne);
    m.Add("AnimateTwo", &SwipeArrowAnimation::AnimateTwo);
    m.Add("AnimateThree", &SwipeArrowAnimation::AnimateThree);
}

// Moves the first arrow and names the method to call on this object when it arrives, which chains
// the three steps into an endless loop.
void SwipeArrowAnimation::Step(const Vector3& target, float time, const char* next) {
    GameObject* arrow = firstArrow.Get();
    if (!arrow) return;
    TweenOptions options;
    options.time = time;
    options.local = true;
    options.onComplete = next;
    options.onCompleteTarget = &gameObject();
    Tween::MoveTo(*arrow, target, options);
}

void SwipeArrowAnimation::AnimateOne() {
    if (GameObject* a = secondArrow.Get()) a->SetActive(false);
    if (GameObject* a = thirdArrow.Get()) a->SetActive(false);
    // The previous round left the arrow at thirdPosition, so it jumps back before moving again.
    if (GameObject* a = firstArrow.Get()) a->transform().SetLocalPosition(startPosition);
    Step(firstPosition, kStepOne, "AnimateTwo");
}

void SwipeArrowAnimation::AnimateTwo() {
    if (GameObject* a = secondArrow.Get()) a->SetActive(true);
    Step(secondPosition, kStepTwo, "AnimateThree");
}

void SwipeArrowAnimation::AnimateThree() {
    if (GameObject* a = thirdArrow.Get()) a->SetActive(true);
    Step(thirdPosition, kStepThree, "AnimateOne");
}

// ---- the rest ----

void EnableMenuCar::EnableCar() {
    if (GameObject* b = Buggy.Get()) b->SetActive(true);
}

bool IgnoreUiRaycastWhenInactive::IsRaycastLocationValid(const Vector2&) { return gameObject().activeInHierarchy(); }

void UIManager::Methods(MethodTable<UIManager>& m) {
    m.Add("OnFacebookLoginSuccessfull", &UIManager::OnFacebookLoginSuccessfull);
    m.Add("RestartGame", &UIManager::RestartGame);
    m.Add("LoadMultiplayerConnectionScene", &UIManager::LoadMultiplayerConnectionScene);
    m.Add("TurnOnWaterSplash", &UIManager::TurnOnWaterSplash);
    m.Add("LoginWithFacebook", &UIManager::LoginWithFacebook);
    m.Add("SignOutFromFaceBook", &UIManager::SignOutFromFaceBook);
    m.Add("SplashRoutine", &UIManager::SplashRoutine);
}

void UIManager::Start() {
    // The online choice made in LoadMultiplayerConnectionScene therefore lasts only until the next
    // UIManager starts.
    Constants::isMultiplayerSelected = false;
    if (AudioSource* source = GetComponent<AudioSource>()) audioSource = source;
    if (GameObject* hub = GameObject::Find(kMenuManagerObject)) _mManager = hub->GetComponent<MenuManager>();
}

void UIManager::OnFacebookLoginSuccessfull() {
    MenuManager* hub = _mManager.Get();
    if (!hub) {
        Log::Warning("UIManager: no MenuManager in the scene");
        return;
    }
    if (GameObject* p = hub->Login_Panel.Get()) p->SetActive(false);
    if (GameObject* p = hub->Register_Panel.Get()) p->SetActive(false);
    hub->OpenMainMenuScreen();
}

void UIManager::RestartGame() {
    // The pause flag and the time scale both outlive the scene; left alone, a restart from pause
    // would begin paused.
    GlobalVariables::isPause = false;
    Time::SetTimeScale(1.0f);
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}

void UIManager::LoadMultiplayerConnectionScene() {
    Constants::isMultiplayerSelected = true;
    SceneManager::LoadSceneAsync("MultiplayerConnectionScene");
}

void UIManager::TurnOnWaterSplash() {
    if (GameObject* splash = waterSplash.Get()) splash->SetActive(true);
}

void UIManager::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    TurnOnWaterSplash();
    if (AudioSource* source = audioSource.Get()) source->Play();
    // One routine at a time: a second would switch the splash off while the first round's
    // successor is still showing.
    if (!iswaterSplashRunning) StartCoroutine(SplashRoutine());
}

// Keeps the splash going while the player stays inside, by starting a new round once the last has
// ended.
void UIManager::OnTriggerStay(Collider& other) {
    if (!other.CompareTag("Player")) return;
    TurnOnWaterSplash();
    if (!iswaterSplashRunning) StartCoroutine(SplashRoutine());
}

Routine UIManager::SplashRoutine() {
    iswaterSplashRunning = true;
    co_await wait::Seconds(kSplashSeconds);
    if (GameObject* splash = waterSplash.Get()) splash->SetActive(false);
    iswaterSplashRunning = false;
}

}  // namespace Velomark
