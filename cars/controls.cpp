/*
 * Turns tilt, on-screen buttons and keys into the static steerVal and acceleration, and holds the
 * small HUD helpers. Update works out the steering from tilt or from the two press flags, then
 * lets KeyboardStandIn pass key changes to the same handlers that the buttons call. The HUD's
 * brake events take another path: HudScript hands -1 or 1 straight to its car and leaves
 * Controls::acceleration alone.
 */
#include "cars/controls.h"

#include <string>

#include "cars/vehicle_handling.h"
#include "core/game_data.h"
#include "platform/input/input.h"

using engine::Input;
using engine::KeyCode;
using engine::Mathf;

namespace {
// The layout shown when the stored control type names none: the settings' own default.
constexpr int kDefaultControlsType = 2;
constexpr int kTiltControls = 0;
}  // namespace

void Controls::Methods(engine::MethodTable<Controls>& m) {
    m.Add("OnBrake", &Controls::OnBrake);
    m.Add("OnLeftArrow", &Controls::OnLeftArrow);
    m.Add("OnRightArrow", &Controls::OnRightArrow);
}

void Controls::OnEnable() {
    ShowLayout();
    steerVal = 0.0f;
    // The throttle is on from the start, so the car drives until a brake turns the value to -1.
    acceleration = 1.0f;
}

void Controls::ShowLayout() {
    // Every layout is hidden first, so that at most the chosen one is visible afterwards.
    for (const auto& layout : controls) {
        if (layout) layout->SetActive(false);
    }
    const int count = static_cast<int>(controls.size());
    int index = GameData::controlsType;
    // With 4 layouts and a stored type of 7, layout 2 is shown. The stored type itself is not
    // changed, so Update still goes by 7 and uses the button steering.
    if (index < 0 || index >= count) {
        engine::Log::Warning("Controls: control type " + std::to_string(index) + " has no layout (" +
                             std::to_string(count) + " layouts); showing type " + std::to_string(kDefaultControlsType));
        index = kDefaultControlsType;
        // With two layouts or fewer the fallback does not exist either; nothing is shown and the
        // indexing below is not reached.
        if (index >= count) return;
    }
    if (engine::GameObject* layout = controls[static_cast<size_t>(index)].Get()) layout->SetActive(true);
}

void Controls::Update() {
    if (GameData::controlsType == kTiltControls) {
        steerVal = Mathf::Clamp(Input::acceleration().x * GameData::steeringSensitivity, -1.0f, 1.0f);
    } else if (isLeftPress) {
        // From 0, the default step of 0.1 reaches full lock in about ten frames. Left is tested
        // first, so it wins while both buttons are held.
        steerVal = Mathf::Clamp(steerVal - steerSpeed, -1.0f, 1.0f);
    } else if (isRightPress) {
        steerVal = Mathf::Clamp(steerVal + steerSpeed, -1.0f, 1.0f);
    } else {
        // With neither button held the steering returns to the centre at once, without a ramp.
        steerVal = 0.0f;
    }
    // Runs after the steering above, so a key pressed in this frame starts its ramp in the next
    // one.
    KeyboardStandIn();
}

void Controls::KeyboardStandIn() {
    // Arrows or A/D steer like the on-screen arrows, Down or S brakes; either key of a pair
    // holds the button while the other is still down.
    const auto edge = [](KeyCode a, KeyCode b, bool down) {
        const bool changed = down ? (Input::GetKeyDown(a) || Input::GetKeyDown(b)) : (Input::GetKeyUp(a) || Input::GetKeyUp(b));
        const bool held = Input::GetKey(a) || Input::GetKey(b);
        // A change counts only if the pair as a whole now matches it. Letting go of A while the
        // left arrow is still down gives changed = true and held = true, so no release is sent.
        return changed && held == down;
    };
    if (edge(KeyCode::LeftArrow, KeyCode::A, true)) OnLeftArrow(true);
    if (edge(KeyCode::LeftArrow, KeyCode::A, false)) OnLeftArrow(false);
    if (edge(KeyCode::RightArrow, KeyCode::D, true)) OnRightArrow(true);
    if (edge(KeyCode::RightArrow, KeyCode::D, false)) OnRightArrow(false);
    if (edge(KeyCode::DownArrow, KeyCode::S, true)) OnBrake(true);
    if (edge(KeyCode::DownArrow, KeyCode::S, false)) OnBrake(false);
}

void Controls::OnBrake(bool isPress) { acceleration = isPress ? -1.0f : 1.0f; }

// Press and release both put the steering back to 0, so each new ramp starts from the centre and
// not from the other side's lock.
void Controls::OnLeftArrow(bool isPress) {
    steerVal = 0.0f;
    isLeftPress = isPress;
}

void Controls::OnRightArrow(bool isPress) {
    steerVal = 0.0f;
    isRightPress = isPress;
}

// ---- BrakeButton ----

void BrakeButton::Start() { defaultPosition = transform().position(); }

// Only touch 0 counts, and its height is compared as a fraction of the screen: on a screen 1000
// high, y = 600 gives 0.6 and the button follows, while y = 700 sends it back to its start
// position. The height test also guards the division.
void BrakeButton::FixedUpdate() {
    const int height = engine::Screen::height();
    if (Input::touchCount() > 0 && height > 0) {
        const engine::Touch touch = Input::GetTouch(0);
        if (touch.position.y / static_cast<float>(height) < kTouchAreaHeight) {
            transform().SetPosition(engine::Vector3(touch.position.x, touch.position.y, transform().position().z));
            return;
        }
    }
    transform().SetPosition(defaultPosition);
}

// ---- ShowButtonOnTouch ----

void ShowButtonOnTouch::Methods(engine::MethodTable<ShowButtonOnTouch>& m) { m.Add("OnTouch", &ShowButtonOnTouch::OnTouch); }

void ShowButtonOnTouch::Start() {
    if (const engine::GameObject* t = target.Get()) {
        const engine::Vector3 p = t->transform().position();
        // Depth is stored as 0, so the first release puts the target at z = 0 whatever its depth
        // was before.
        defaultPosition = engine::Vector3(p.x, p.y, 0.0f);
    }
}

void ShowButtonOnTouch::OnTouch(bool isPress) {
    isInTouch = isPress;
    engine::GameObject* t = target.Get();
    if (!t) {
        engine::Log::Warning("ShowButtonOnTouch on '" + name() + "': no target to show");
        return;
    }
    if (isPress) {
        t->SetActive(true);
        t->transform().SetLocalScale(engine::Vector3::one() * kPressedScale);
    } else {
        t->transform().SetLocalScale(engine::Vector3::one());
        // AlwaysVisible decides whether the target stays on screen after the release; its scale
        // and position are restored in either case.
        t->SetActive(AlwaysVisible);
        t->transform().SetPosition(defaultPosition);
    }
}

// ---- HudScript ----

void HudScript::Methods(engine::MethodTable<HudScript>& m) {
    m.Add("OnBackButtonPressed", &HudScript::OnBackButtonPressed);
    m.Add("OnFirePressed", &HudScript::OnFirePressed);
    m.Add("OnFireReleased", &HudScript::OnFireReleased);
    m.Add("OnBrakePressed", &HudScript::OnBrakePressed);
    m.Add("OnBrakeReleased", &HudScript::OnBrakeReleased);
}

void HudScript::OnBackButtonPressed() { engine::SceneManager::LoadScene("MainMenuScene"); }

void HudScript::OnFirePressed() {
    // The call goes by name through Behaviour, so the HUD needs no weapon type; with no weapon set
    // the press does nothing.
    if (engine::Behaviour* weapon = weaponScript.Get()) weapon->CallMethod("FireBulletPressed");
}

void HudScript::OnFireReleased() {
    if (engine::Behaviour* weapon = weaponScript.Get()) weapon->CallMethod("FireBulletReleased");
}

void HudScript::OnBrakePressed() {
    if (vehicleHandling* car = PlayerCar.Get()) car->_AccelerationInput(-1.0f);
}

void HudScript::OnBrakeReleased() {
    if (vehicleHandling* car = PlayerCar.Get()) car->_AccelerationInput(1.0f);
}
