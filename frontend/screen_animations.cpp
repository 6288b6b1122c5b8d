#include "frontend/screen_animations.h"

#include "core/shared_state.h"
#include "frontend/menu_manager.h"
#include "frontend/track_lock.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"

using namespace engine;

namespace Velomark {

void ScreenAnimation::Methods(MethodTable<ScreenAnimation>& m) {
    m.Add("BeginAnimation", &ScreenAnimation::BeginAnimation);
    m.Add("ResetPositions", &ScreenAnimation::ResetPositions);
}

namespace {

// Where a UI element is laid out now: its layout is brought up to date before it is read.
Vector3 LaidOutPosition(GameObject& g) {
    if (auto* rect = g.GetComponent<RectTransform>()) rect->rect();
    return g.transform().position();
}

}  // namespace

Vector3 ScreenAnimation::PositionOf(const ObjectRef& o) {
    GameObject* g = o.Get();
    return g ? LaidOutPosition(*g) : Vector3::zero();
}

void ScreenAnimation::Place(const ObjectRef& o, const Vector3& position) {
    if (GameObject* g = o.Get()) {
        Tween::Stop(*g);
        g->transform().SetPosition(position);
    }
}

void ScreenAnimation::SetScale(const ObjectRef& o, float uniform) {
    if (GameObject* g = o.Get()) {
        Tween::Stop(*g);
        g->transform().SetLocalScale(Vector3{uniform, uniform, uniform});
    }
}

void ScreenAnimation::MoveTo(const ObjectRef& o, const ObjectRef& destination, float time,
                             const std::string& onComplete, float delay) {
    GameObject* g = o.Get();
    GameObject* to = destination.Get();
    if (!g || !to) return;
    TweenOptions options;
    options.time = time;
    options.delay = delay;
    options.ease = Ease::OutBounce;
    if (!onComplete.empty()) {
        options.onComplete = onComplete;
        options.onCompleteTarget = &gameObject();
    }
    Tween::MoveTo(*g, LaidOutPosition(*to), options);
}

void ScreenAnimation::ScaleTo(const ObjectRef& o, float uniform, float time, bool bySpeed,
                              const std::string& onComplete, float delay) {
    GameObject* g = o.Get();
    if (!g) return;
    TweenOptions options;
    if (bySpeed) {
        options.speed = time;
    } else {
        options.time = time;
    }
    options.delay = delay;
    options.ease = Ease::OutBounce;
    if (!onComplete.empty()) {
        options.onComplete = onComplete;
        options.onCompleteTarget = &gameObject();
    }
    Tween::ScaleTo(*g, uniform, options);
}

void ScreenAnimation::PressScale(const ObjectRef& o, float uniform) {
    GameObject* g = o.Get();
    if (!g) return;
    TweenOptions options;
    options.time = kPressTime;
    options.ease = Ease::Linear;
    Tween::ScaleTo(*g, uniform, options);
}

// ---- main menu ----

void UIAnimationMainMenu::Methods(MethodTable<UIAnimationMainMenu>& m) {
    m.Inherit<ScreenAnimation>();
    m.Add("IconsAnimationMainMenu", &UIAnimationMainMenu::IconsAnimationMainMenu);
    m.Add("AnimationComplete", &UIAnimationMainMenu::AnimationComplete);
    m.Add("ResetAnimationObjects", &UIAnimationMainMenu::ResetAnimationObjects);
}

void UIAnimationMainMenu::Start() {
    loginStart_ = PositionOf(LoginButton);
    coinsStart_ = PositionOf(CoinsButton);
    battleStart_ = PositionOf(BattleModeButton);
    racingStart_ = PositionOf(RacingModeButton);
}

void UIAnimationMainMenu::BeginAnimation() {
    ScaleTo(Logo, kFinalScale, logoAnimDuration, true);
    MoveTo(LoginButton, posLoginButton, animDuration);
    MoveTo(CoinsButton, posCoinsButton, animDuration);
    MoveTo(BattleModeButton, posBattleMode, animDuration + 0.2f);
    MoveTo(RacingModeButton, posRacingMode, animDuration + 0.2f, "IconsAnimationMainMenu");
}

void UIAnimationMainMenu::IconsAnimationMainMenu() {
    const float time = animDuration - 0.4f;
    ScaleTo(SettingsIcon, kFinalScale, time, false);
    ScaleTo(StoreIcon, kFinalScale, time, false);
    ScaleTo(LeaderboardIcon, kFinalScale, time, false);
    ScaleTo(HelpIcon, kFinalScale, time, false, "AnimationComplete");
}

void UIAnimationMainMenu::AnimationComplete() { GlobalVariables::isAnimating = false; }

void UIAnimationMainMenu::ResetAnimationObjects() {
    SetScale(Logo, 0.4f);
    for (const ObjectRef* icon : {&SettingsIcon, &StoreIcon, &LeaderboardIcon, &HelpIcon}) SetScale(*icon, 0.0f);
    Place(LoginButton, loginStart_);
    Place(CoinsButton, coinsStart_);
    Place(BattleModeButton, battleStart_);
    Place(RacingModeButton, racingStart_);
}

// ---- environment selection ----

void UIAnimationEnvironmentSelection::Methods(MethodTable<UIAnimationEnvironmentSelection>& m) {
    m.Inherit<ScreenAnimation>();
    m.Add("IconsAnimation", &UIAnimationEnvironmentSelection::IconsAnimation);
    m.Add("AnimationComplete", &UIAnimationEnvironmentSelection::AnimationComplete);
    m.Add("ResetAnimationObjects", &UIAnimationEnvironmentSelection::ResetAnimationObjects);
    m.Add("OnClickedForest", &UIAnimationEnvironmentSelection::OnClickedForest);
    m.Add("OnClickedDesert", &UIAnimationEnvironmentSelection::OnClickedDesert);
    m.Add("OnReleasedForest", &UIAnimationEnvironmentSelection::OnReleasedForest);
    m.Add("OnReleasedDesert", &UIAnimationEnvironmentSelection::OnReleasedDesert);
}

void UIAnimationEnvironmentSelection::Start() {
    coinsStart_ = PositionOf(CoinsButton);
    backStart_ = PositionOf(BackButton);
    nextStart_ = PositionOf(NextButton);
}

void UIAnimationEnvironmentSelection::BeginAnimation() {
    ScaleTo(Label, kFinalScale, LogoAnimDuration, false);
    ScaleTo(ForestEnvironment, kFinalScale, LogoAnimDuration, true);
    ScaleTo(DesertEnvironment, kFinalScale, LogoAnimDuration, true);
    MoveTo(CoinsButton, CoinsPosition, animDuration);
    MoveTo(BackButton, BackPos, animDuration);
    MoveTo(NextButton, NextPos, animDuration, "IconsAnimation");
}

void UIAnimationEnvironmentSelection::IconsAnimation() {
    constexpr float kIconTime = 0.3f;
    ScaleTo(EnvironmentIcon, kFinalScale, kIconTime, false);
    ScaleTo(BuggiesIcon, kFinalScale, kIconTime, false);
    ScaleTo(CharactersIcon, kFinalScale, kIconTime, false);
    ScaleTo(WeaponsIcon, kFinalScale, kIconTime, false, "AnimationComplete");
}

void UIAnimationEnvironmentSelection::AnimationComplete() { GlobalVariables::isAnimating = false; }

void UIAnimationEnvironmentSelection::ResetAnimationObjects() {
    for (const ObjectRef* o : {&Label, &EnvironmentIcon, &BuggiesIcon, &CharactersIcon, &WeaponsIcon}) SetScale(*o, 0.0f);
    SetScale(ForestEnvironment, 0.4f);
    SetScale(DesertEnvironment, 0.4f);
    Place(CoinsButton, coinsStart_);
    Place(BackButton, backStart_);
    Place(NextButton, nextStart_);
}

// ---- track selection ----

void TrackSelUIAnimation::Methods(MethodTable<TrackSelUIAnimation>& m) {
    m.Inherit<ScreenAnimation>();
    m.Add("SelectedTrack", &TrackSelUIAnimation::SelectedTrack);
    m.Add("ButtonsAnimation", &TrackSelUIAnimation::ButtonsAnimation);
    m.Add("SelectedTrackOne", &TrackSelUIAnimation::SelectedTrackOne);
    m.Add("SelectedTrackTwo", &TrackSelUIAnimation::SelectedTrackTwo);
    m.Add("SelectedTrackThree", &TrackSelUIAnimation::SelectedTrackThree);
    m.Add("IconOneAnimation", &TrackSelUIAnimation::IconOneAnimation);
    m.Add("IconTwoAnimation", &TrackSelUIAnimation::IconTwoAnimation);
    m.Add("IconThreeAnimation", &TrackSelUIAnimation::IconThreeAnimation);
}

void TrackSelUIAnimation::SetOutline(const ObjectRef& o, bool on) {
    GameObject* g = o.Get();
    if (!g) return;
    if (Transform* outline = g->transform().Find("Outline")) outline->gameObject().SetActive(on);
}

void TrackSelUIAnimation::Start() {
    logoStart_ = PositionOf(Logo);
    backStart_ = PositionOf(Back_Button);
    nextStart_ = PositionOf(Next_Button);
    if (GameObject* next = Next_Button.Get()) next->SetActive(false);
}

void TrackSelUIAnimation::BeginAnimation() {
    MoveTo(Back_Button, Back_Pos, AnimDuration);
    for (size_t i = 0; i < tracksLockController.size(); ++i) {
        TrackSelectionLockController* tile = tracksLockController[i].Get();
        if (!tile) continue;
        ObjectRef o = &tile->gameObject();
        SetScale(o, 0.0f);
        ScaleTo(o, kTileScale, AnimDuration, false, {}, static_cast<float>(i) * kTileStagger);
    }
}

void TrackSelUIAnimation::ResetPositions() {
    for (const ObjectRef* icon : {&Track_Icon_One, &Track_Icon_Two, &Track_Icon_Three}) {
        SetScale(*icon, kIconScale);
        SetOutline(*icon, false);
    }
    for (const auto& tile : tracksLockController) {
        if (!tile) continue;
        ObjectRef o = &tile->gameObject();
        SetScale(o, kTileScale);
        SetOutline(o, false);
    }
    Place(Logo, logoStart_);
    Place(Back_Button, backStart_);
    Place(Next_Button, nextStart_);
    if (GameObject* next = Next_Button.Get()) next->SetActive(false);
}

void TrackSelUIAnimation::SelectedTrack(int i) {
    if (i < 1 || i > static_cast<int>(tracksLockController.size())) {
        Log::Warning("TrackSelUIAnimation: no track tile " + std::to_string(i));
        return;
    }
    TrackSelectionLockController* chosen = tracksLockController[static_cast<size_t>(i - 1)].Get();
    if (!chosen || chosen->IsLocked) return;
    for (const auto& tile : tracksLockController) {
        if (!tile || tile.Get() == chosen) continue;
        ObjectRef o = &tile->gameObject();
        SetScale(o, kTileScale);
        SetOutline(o, false);
    }
    ObjectRef o = &chosen->gameObject();
    TweenOptions options;
    options.time = kPressTime;
    options.ease = Ease::Linear;
    Tween::ScaleTo(chosen->gameObject(), kSelectedTileScale, options);
    SetOutline(o, true);
    ButtonsAnimation();
}

void TrackSelUIAnimation::ButtonsAnimation() {
    if (GameObject* next = Next_Button.Get()) next->SetActive(true);
    MoveTo(Next_Button, Next_Pos, AnimDuration);
}

void TrackSelUIAnimation::SelectIcon(const ObjectRef& icon) {
    for (const ObjectRef* other : {&Track_Icon_One, &Track_Icon_Two, &Track_Icon_Three}) {
        if (other->Get() == icon.Get()) continue;
        SetScale(*other, kIconScale);
        SetOutline(*other, false);
    }
    if (GameObject* g = icon.Get()) {
        TweenOptions options;
        options.time = kPressTime;
        options.ease = Ease::Linear;
        Tween::ScaleTo(*g, kSelectedTileScale, options);
    }
    SetOutline(icon, true);
    ButtonsAnimation();
}

void TrackSelUIAnimation::SelectedTrackOne() { SelectIcon(Track_Icon_One); }

void TrackSelUIAnimation::SelectedTrackTwo() {
    if (const auto* lock = Track_Two_LockController.Get(); lock && lock->IsLocked) return;
    SelectIcon(Track_Icon_Two);
}

void TrackSelUIAnimation::SelectedTrackThree() {
    if (const auto* lock = Track_Three_LockController.Get(); lock && lock->IsLocked) return;
    SelectIcon(Track_Icon_Three);
}

void TrackSelUIAnimation::IconOneAnimation() {
    ScaleTo(Track_Icon_One, kIconScale, AnimDuration, false);
    Invoke("IconTwoAnimation", 0.15f);
}

void TrackSelUIAnimation::IconTwoAnimation() {
    ScaleTo(Track_Icon_Two, kIconScale, AnimDuration, false);
    Invoke("IconThreeAnimation", 0.15f);
}

void TrackSelUIAnimation::IconThreeAnimation() {
    ScaleTo(Track_Icon_Three, kIconScale, AnimDuration, false);
    MoveTo(Back_Button, Back_Pos, AnimDuration);
}

// ---- the four mode screens ----

void MultiPlayerModeUIAnimation::Methods(MethodTable<MultiPlayerModeUIAnimation>& m) {
    m.Inherit<ScreenAnimation>();
    m.Add("ButtonsAnimation", &MultiPlayerModeUIAnimation::ButtonsAnimation);
}

void MultiPlayerModeUIAnimation::Start() {
    backStart_ = PositionOf(Back_Button);
    nextStart_ = PositionOf(Next_Button);
    BeginAnimation();
}

void MultiPlayerModeUIAnimation::BeginAnimation() { ScaleTo(Mode_Panel, kFinalScale, AnimDuration, false, "ButtonsAnimation"); }

void MultiPlayerModeUIAnimation::ButtonsAnimation() { MoveTo(Back_Button, Back_Pos, AnimDuration); }

void MultiPlayerModeUIAnimation::ResetPositions() {
    SetScale(Mode_Panel, 0.4f);
    Place(Back_Button, backStart_);
    Place(Next_Button, nextStart_);
}

// ---- player mode ----

void PlayerModeUIAnimation::Methods(MethodTable<PlayerModeUIAnimation>& m) {
    m.Inherit<ScreenAnimation>();
    m.Add("SingleClickedAnimation", &PlayerModeUIAnimation::SingleClickedAnimation);
    m.Add("MultiClickedAnimation", &PlayerModeUIAnimation::MultiClickedAnimation);
    m.Add("SingleReleasedAnimation", &PlayerModeUIAnimation::SingleReleasedAnimation);
    m.Add("MultiReleaseAnimation", &PlayerModeUIAnimation::MultiReleaseAnimation);
    m.Add("ButtonsAnimation", &PlayerModeUIAnimation::ButtonsAnimation);
}

void PlayerModeUIAnimation::ButtonsAnimation() {
    MoveTo(Back_Button, Back_Pos, AnimDuration);
    MoveTo(Next_Button, Next_Pos, AnimDuration);
}

// ---- main selection ----

void MainSelectionUIAnimation::Methods(MethodTable<MainSelectionUIAnimation>& m) {
    m.Inherit<ScreenAnimation>();
    m.Add("IconsAnimationMainMenu", &MainSelectionUIAnimation::IconsAnimationMainMenu);
    m.Add("ButtonsAnimationMainMenu", &MainSelectionUIAnimation::ButtonsAnimationMainMenu);
}

void MainSelectionUIAnimation::Start() {
    buggyStart_ = PositionOf(Buggy_Icon);
    characterStart_ = PositionOf(Character_Icon);
    weaponStart_ = PositionOf(Weapon_Icon);
    backStart_ = PositionOf(Back_Button);
    nextStart_ = PositionOf(Next_Button);
}

void MainSelectionUIAnimation::OnEnable() {
    GameObject* hubObject = GameObject::Find(kMenuManagerObject);
    MenuManager* hub = hubObject ? hubObject->GetComponent<MenuManager>() : nullptr;
    if (!hub) return;
    if (GameObject* racing = hub->Racing_Mode_Main.Get()) racing->SetActive(false);
}

void MainSelectionUIAnimation::BeginAnimation() { ScaleTo(Logo, kLogoScale, LogoAnimDuration, true, "IconsAnimationMainMenu"); }

void MainSelectionUIAnimation::IconsAnimationMainMenu() {
    MoveTo(Buggy_Icon, Buggies_Pos, AnimDuration);
    MoveTo(Character_Icon, Character_Pos, AnimDuration);
    MoveTo(Weapon_Icon, Weapon_Pos, AnimDuration + 0.2f);
}

void MainSelectionUIAnimation::ButtonsAnimationMainMenu() {
    MoveTo(Back_Button, Back_Pos, AnimDuration);
    MoveTo(Next_Button, Next_Pos, AnimDuration);
}

void MainSelectionUIAnimation::ResetPositions() {
    SetScale(Logo, 0.0f);
    Place(Buggy_Icon, buggyStart_);
    Place(Character_Icon, characterStart_);
    Place(Weapon_Icon, weaponStart_);
    Place(Back_Button, backStart_);
    Place(Next_Button, nextStart_);
}

// ---- garage ----

void BuggySelUIAnimation::Methods(MethodTable<BuggySelUIAnimation>& m) {
    m.Inherit<ScreenAnimation>();
    m.Add("ButtonsAnimation", &BuggySelUIAnimation::ButtonsAnimation);
    m.Add("PanelsAnimation", &BuggySelUIAnimation::PanelsAnimation);
    m.Add("DisableTutorial", &BuggySelUIAnimation::DisableTutorial);
}

void BuggySelUIAnimation::Start() {
    logoStart_ = PositionOf(Logo);
    textureStart_ = PositionOf(Texture_Panel);
    buyStart_ = PositionOf(Buy_Button);
    backStart_ = PositionOf(Back_Button);
    nextStart_ = PositionOf(Next_Button);
    BeginAnimation();
}

void BuggySelUIAnimation::OnEnable() {
    if (GameObject* hint = swipeTutorial.Get()) hint->SetActive(true);
    Invoke("DisableTutorial", kTutorialSeconds);
}

void BuggySelUIAnimation::DisableTutorial() {
    if (GameObject* hint = swipeTutorial.Get()) hint->SetActive(false);
}

void BuggySelUIAnimation::BeginAnimation() {
    MoveTo(Logo, Logo_Pos, LogoAnimDuration);
    Invoke("ButtonsAnimation", 0.2f);
}

void BuggySelUIAnimation::ButtonsAnimation() {
    MoveTo(Buy_Button, Buy_Pos, AnimDuration);
    MoveTo(Back_Button, Back_Pos, AnimDuration);
    MoveTo(Next_Button, Next_Pos, AnimDuration);
    Invoke("PanelsAnimation", 0.2f);
}

void BuggySelUIAnimation::PanelsAnimation() { MoveTo(Texture_Panel, Texture_Pos, AnimDuration); }

void BuggySelUIAnimation::ResetPositions() {
    Place(Logo, logoStart_);
    Place(Texture_Panel, textureStart_);
    Place(Buy_Button, buyStart_);
    Place(Back_Button, backStart_);
    Place(Next_Button, nextStart_);
}

// ---- driver screen ----

void CharacterSelUIAnimation::Methods(MethodTable<CharacterSelUIAnimation>& m) {
    m.Inherit<ScreenAnimation>();
    m.Add("ButtonsAnimation", &CharacterSelUIAnimation::ButtonsAnimation);
    m.Add("PanelsAnimation", &CharacterSelUIAnimation::PanelsAnimation);
}

void CharacterSelUIAnimation::Start() {
    logoStart_ = PositionOf(Logo);
    specsStart_ = PositionOf(Specs_Panel);
    textureStart_ = PositionOf(Texture_Panel);
    buyStart_ = PositionOf(Buy_Button);
    backStart_ = PositionOf(Back_Button);
    nextStart_ = PositionOf(Next_Button);
    customizeStart_ = PositionOf(CustomizePanel);
    BeginAnimation();
}

void CharacterSelUIAnimation::BeginAnimation() {
    MoveTo(Logo, Logo_Pos, LogoAnimDuration);
    Invoke("ButtonsAnimation", 0.2f);
}

void CharacterSelUIAnimation::ButtonsAnimation() {
    MoveTo(Buy_Button, Buy_Pos, AnimDuration);
    MoveTo(Back_Button, Back_Pos, AnimDuration);
    MoveTo(Next_Button, Next_Pos, AnimDuration);
    MoveTo(CustomizePanel, CustomizePanel_Pos, AnimDuration);
    Invoke("PanelsAnimation", 0.2f);
}

void CharacterSelUIAnimation::PanelsAnimation() {
    MoveTo(Texture_Panel, Texture_Pos, AnimDuration);
    MoveTo(Specs_Panel, Specs_Pos, AnimDuration);
}

void CharacterSelUIAnimation::ResetPositions() {
    Place(Logo, logoStart_);
    Place(Specs_Panel, specsStart_);
    Place(Texture_Panel, textureStart_);
    Place(Buy_Button, buyStart_);
    Place(Back_Button, backStart_);
    Place(Next_Button, nextStart_);
    Place(CustomizePanel, customizeStart_);
}

// ---- weapon screen ----

void WeaponSelUIAnimation::Methods(MethodTable<WeaponSelUIAnimation>& m) {
    m.Inherit<ScreenAnimation>();
    m.Add("IconOneAnimation", &WeaponSelUIAnimation::IconOneAnimation);
    m.Add("IconTwoAnimation", &WeaponSelUIAnimation::IconTwoAnimation);
    m.Add("IconThreeAnimation", &WeaponSelUIAnimation::IconThreeAnimation);
    m.Add("ButtonsAnimation", &WeaponSelUIAnimation::ButtonsAnimation);
    m.Add("WeaponOneClicked", &WeaponSelUIAnimation::WeaponOneClicked);
    m.Add("WeaponTwoClicked", &WeaponSelUIAnimation::WeaponTwoClicked);
    m.Add("WeaponThreeClicked", &WeaponSelUIAnimation::WeaponThreeClicked);
}

void WeaponSelUIAnimation::Start() {
    logoStart_ = PositionOf(Logo);
    backStart_ = PositionOf(Back_Button);
    nextStart_ = PositionOf(Next_Button);
    BeginAnimation();
}

void WeaponSelUIAnimation::BeginAnimation() {
    MoveTo(Logo, Logo_Pos, AnimDuration);
    Invoke("IconOneAnimation", 0.4f);
}

void WeaponSelUIAnimation::IconOneAnimation() {
    ScaleTo(Weapon_Icon_One, kFinalScale, AnimDuration - 0.1f, false, "IconTwoAnimation");
}

void WeaponSelUIAnimation::IconTwoAnimation() {
    ScaleTo(Weapon_Icon_Two, kFinalScale, AnimDuration - 0.1f, false);
    Invoke("IconThreeAnimation", 0.15f);
}

void WeaponSelUIAnimation::IconThreeAnimation() {
    ScaleTo(Weapon_Icon_Three, kFinalScale, AnimDuration - 0.1f, false);
    Invoke("ButtonsAnimation", 0.2f);
}

void WeaponSelUIAnimation::ButtonsAnimation() {
    MoveTo(Back_Button, Back_Pos, AnimDuration);
    MoveTo(Next_Button, Next_Pos, AnimDuration);
}

void WeaponSelUIAnimation::Pick(const ObjectRef& icon) {
    for (const ObjectRef* o : {&Weapon_Icon_One, &Weapon_Icon_Two, &Weapon_Icon_Three}) {
        PressScale(*o, o->Get() == icon.Get() ? kClickedScale : kFinalScale);
    }
}

void WeaponSelUIAnimation::ResetPositions() {
    for (const ObjectRef* o : {&Weapon_Icon_One, &Weapon_Icon_Two, &Weapon_Icon_Three}) SetScale(*o, 0.0f);
    Place(Logo, logoStart_);
    Place(Back_Button, backStart_);
    Place(Next_Button, nextStart_);
}

// ---- login ----

void LoginUIAnimation::Methods(MethodTable<LoginUIAnimation>& m) {
    m.Inherit<ScreenAnimation>();
    m.Add("IconsAnimationMainMenu", &LoginUIAnimation::IconsAnimationMainMenu);
    m.Add("LoginAnimation", &LoginUIAnimation::LoginAnimation);
    m.Add("RegisterAnimation", &LoginUIAnimation::RegisterAnimation);
    m.Add("ResetLogin", &LoginUIAnimation::ResetLogin);
    m.Add("ResetRegister", &LoginUIAnimation::ResetRegister);
}

void LoginUIAnimation::Start() {
    registerStart_ = PositionOf(Register_Icon);
    loginStart_ = PositionOf(Login_Icon);
    offlineStart_ = PositionOf(Offline_Icon);
}

void LoginUIAnimation::BeginAnimation() { ScaleTo(Logo, kFinalScale, LogoAnimDuration, true, "IconsAnimationMainMenu"); }

void LoginUIAnimation::IconsAnimationMainMenu() {
    MoveTo(Register_Icon, Register_Pos, AnimDuration);
    MoveTo(Login_Icon, Login_Pos, AnimDuration);
    MoveTo(Offline_Icon, Offline_Pos, AnimDuration);
}

void LoginUIAnimation::LoginAnimation() { ScaleTo(Login_Panel, kFinalScale, AnimDuration, true); }
void LoginUIAnimation::RegisterAnimation() { ScaleTo(Register_Panel, kFinalScale, AnimDuration, true); }

void LoginUIAnimation::ResetPositions() {
    SetScale(Logo, kLogoStartScale);
    Place(Register_Icon, registerStart_);
    Place(Login_Icon, loginStart_);
    Place(Offline_Icon, offlineStart_);
}

void SettingUIAnimation::Methods(MethodTable<SettingUIAnimation>& m) {
    m.Inherit<ScreenAnimation>();
    m.Add("ButtonsAnimation", &SettingUIAnimation::ButtonsAnimation);
}

}  // namespace Velomark
