/*
 * Plays the menu intros by handing moves and scalings to the tween engine and chaining the stages
 * by method name, either as a tween's completion call or through a timed Invoke. The base class
 * holds the shared helpers, which skip elements the scene left empty. A screen that owns a
 * StartPoses takes it in Start, before its intro moves anything, and puts it back on reset. Those
 * names are plain strings matched to the Methods tables, so renaming a stage means changing both
 * places.
 */
#include "frontend/screen_animations.h"

#include "core/shared_state.h"
#include "frontend/menu_manager.h"
#include "frontend/track_lock.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"

using namespace engine;

namespace Velomark {

// Both methods are virtual, so a call through these pointers reaches the override of the actual
// screen. Derived tables take the two entries in through Inherit and add just their own names.
void ScreenAnimation::Methods(MethodTable<ScreenAnimation>& m) {
    m.Add("BeginAnimation", &ScreenAnimation::BeginAnimation);
    m.Add("ResetPositions", &ScreenAnimation::ResetPositions);
}

namespace {

// Where a UI element is laid out now: its layout is brought up to date before it is read.
Vector3 LaidOutPosition(GameObject& g) {
    // The returned rectangle is dropped; the call is made for the layout update it brings.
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
        // Stopped before the write, since a tween still running would put its own next position
        // over this one.
        Tween::Stop(*g);
        g->transform().SetPosition(position);
    }
}

// Because this stops the object's tween, it has to come before a new ScaleTo on the same object,
// not after it.
void ScreenAnimation::SetScale(const ObjectRef& o, float uniform) {
    if (GameObject* g = o.Get()) {
        Tween::Stop(*g);
        g->transform().SetLocalScale(Vector3{uniform, uniform, uniform});
    }
}

// When the element or its mark is missing no tween starts, and then onComplete is not called
// either. A stage that must lead on to the next one therefore needs both objects.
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
        // The named method belongs to this component, not to the element being moved, so the call
        // is directed at this object.
        options.onCompleteTarget = &gameObject();
    }
    // The mark's position is read once, here; a mark that moves later is not followed.
    Tween::MoveTo(*g, LaidOutPosition(*to), options);
}

// The meaning of `time` depends on bySpeed: doubling it makes a timed tween last twice as long,
// but one by speed half as long. By speed, the duration also depends on the scale the object has
// when the tween starts.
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

// Reports to nobody when it ends, so it needs no component and can be static. It starts from the
// scale the object has now, which lets a release follow a press that has not finished.
void ScreenAnimation::PressScale(const ObjectRef& o, float uniform) {
    GameObject* g = o.Get();
    if (!g) return;
    TweenOptions options;
    options.time = kPressTime;
    options.ease = Ease::Linear;
    Tween::ScaleTo(*g, uniform, options);
}

void ScreenAnimation::MoveAll(std::initializer_list<Slide> slides, float time, const std::string& onCompleteLast) {
    // Marks the last entry by its address, which is why the loop below must go by reference: a
    // copy would have another address and never match. With two slides the first gets an empty
    // name and the second gets onCompleteLast.
    const Slide* last = slides.size() ? slides.end() - 1 : nullptr;
    for (const Slide& slide : slides) {
        MoveTo(*slide.element, *slide.mark, time, &slide == last ? onCompleteLast : std::string());
    }
}

// The callback belongs to the last object listed, not to the one that finishes last. With bySpeed,
// objects that start at different scales end at different moments, so the order of the list
// matters when a stage follows.
void ScreenAnimation::ScaleAll(std::initializer_list<const ObjectRef*> objects, float uniform, float time,
                               bool bySpeed, const std::string& onCompleteLast) {
    // Points at a slot of the list rather than at an object, so an object listed twice would still
    // trigger the callback once.
    const ObjectRef* const* last = objects.size() ? objects.end() - 1 : nullptr;
    for (const ObjectRef* const& o : objects) {
        ScaleTo(*o, uniform, time, bySpeed, &o == last ? onCompleteLast : std::string());
    }
}

void ScreenAnimation::SetScaleAll(std::initializer_list<const ObjectRef*> objects, float uniform) {
    for (const ObjectRef* o : objects) SetScale(*o, uniform);
}

// Stores the addresses of the reference fields, not the objects in them. The list can thus be
// built together with the component, and references filled in afterwards are seen when Take runs.
ScreenAnimation::StartPoses::StartPoses(std::initializer_list<const ObjectRef*> elements) {
    poses_.reserve(elements.size());
    for (const ObjectRef* e : elements) poses_.emplace_back(e, Vector3::zero());
}

// Has to run before the first slide. Taken after an intro, it would record the marks as start
// poses and a reset would no longer move anything back.
void ScreenAnimation::StartPoses::Take() {
    for (auto& [element, start] : poses_) start = PositionOf(*element);
}

// Puts back positions only; a screen that also grows elements resets their scales itself.
void ScreenAnimation::StartPoses::Restore() const {
    for (const auto& [element, start] : poses_) Place(*element, start);
}

// ---- main menu ----

void UIAnimationMainMenu::Methods(MethodTable<UIAnimationMainMenu>& m) {
    m.Inherit<ScreenAnimation>();
    m.Add("IconsAnimationMainMenu", &UIAnimationMainMenu::IconsAnimationMainMenu);
    m.Add("AnimationComplete", &UIAnimationMainMenu::AnimationComplete);
    m.Add("ResetAnimationObjects", &UIAnimationMainMenu::ResetAnimationObjects);
}

void UIAnimationMainMenu::Start() { starts_.Take(); }

void UIAnimationMainMenu::BeginAnimation() {
    ScaleTo(Logo, kFinalScale, logoAnimDuration, true);
    MoveAll({{&LoginButton, &posLoginButton}, {&CoinsButton, &posCoinsButton}}, animDuration);
    MoveAll({{&BattleModeButton, &posBattleMode}, {&RacingModeButton, &posRacingMode}}, animDuration + 0.2f,
            "IconsAnimationMainMenu");
}

void UIAnimationMainMenu::IconsAnimationMainMenu() {
    // Takes 0.1 s with the default 0.5. animDuration has to stay above 0.4, or this time drops to
    // zero or below.
    ScaleAll({&SettingsIcon, &StoreIcon, &LeaderboardIcon, &HelpIcon}, kFinalScale, animDuration - 0.4f, false,
             "AnimationComplete");
}

// Reached through the completion of HelpIcon's tween, the last in the icon list, so the flag is
// cleared when the intro has ended rather than when it begins.
void UIAnimationMainMenu::AnimationComplete() { GlobalVariables::isAnimating = false; }

// BeginAnimation sets no starting scales, so replaying the intro takes this reset first; otherwise
// the logo and icons are already at full size and have nothing to grow.
void UIAnimationMainMenu::ResetAnimationObjects() {
    SetScale(Logo, 0.4f);
    SetScaleAll({&SettingsIcon, &StoreIcon, &LeaderboardIcon, &HelpIcon}, 0.0f);
    starts_.Restore();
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

void UIAnimationEnvironmentSelection::Start() { starts_.Take(); }

void UIAnimationEnvironmentSelection::BeginAnimation() {
    ScaleTo(Label, kFinalScale, LogoAnimDuration, false);
    ScaleAll({&ForestEnvironment, &DesertEnvironment}, kFinalScale, LogoAnimDuration, true);
    // NextButton is last in the list, so its arrival starts the icons.
    MoveAll({{&CoinsButton, &CoinsPosition}, {&BackButton, &BackPos}, {&NextButton, &NextPos}}, animDuration,
            "IconsAnimation");
}

void UIAnimationEnvironmentSelection::IconsAnimation() {
    constexpr float kIconTime = 0.3f;
    ScaleAll({&EnvironmentIcon, &BuggiesIcon, &CharactersIcon, &WeaponsIcon}, kFinalScale, kIconTime, false,
             "AnimationComplete");
}

// Called when WeaponsIcon, the last of the four icons, has finished growing.
void UIAnimationEnvironmentSelection::AnimationComplete() { GlobalVariables::isAnimating = false; }

void UIAnimationEnvironmentSelection::ResetAnimationObjects() {
    SetScaleAll({&Label, &EnvironmentIcon, &BuggiesIcon, &CharactersIcon, &WeaponsIcon}, 0.0f);
    // The two tiles shrink to 0.4 and stay visible, while the label and the icons go down to
    // nothing.
    SetScaleAll({&ForestEnvironment, &DesertEnvironment}, 0.4f);
    starts_.Restore();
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
    starts_.Take();
    // Its start pose is already recorded, and it stays hidden until a track or icon is picked.
    if (GameObject* next = Next_Button.Get()) next->SetActive(false);
}

void TrackSelUIAnimation::BeginAnimation() {
    MoveTo(Back_Button, Back_Pos, AnimDuration);
    for (size_t i = 0; i < tracksLockController.size(); ++i) {
        TrackSelectionLockController* tile = tracksLockController[i].Get();
        if (!tile) continue;
        ObjectRef o = &tile->gameObject();
        // Set before the tween is created, so each tile is invisible through its delay and the
        // stop inside SetScale cannot hit the new tween.
        SetScale(o, 0.0f);
        // The delay follows the index: tile 0 starts at once, and tile 3 waits 0.3 s and is done
        // at 0.8 s. An empty slot still uses up its step, leaving a small pause.
        ScaleTo(o, kTileScale, AnimDuration, false, {}, static_cast<float>(i) * kTileStagger);
    }
}

// Snaps to the scale instead of easing, and stops a press tween that would otherwise go on growing
// the tile.
void TrackSelUIAnimation::Unpick(const ObjectRef& o, float scale) {
    SetScale(o, scale);
    SetOutline(o, false);
}

// Grows the element from 0.7 to 0.8 in a resting layout. The next button is sent in at each pick;
// once it stands on its mark, the repeated move covers no distance.
void TrackSelUIAnimation::Pick(const ObjectRef& o) {
    PressScale(o, kSelectedTileScale);
    SetOutline(o, true);
    ButtonsAnimation();
}

// Resets both ways of showing tracks, the three icons and the tile list, since either may hold the
// current pick. The next button is hidden again because no track is picked now.
void TrackSelUIAnimation::ResetPositions() {
    for (const ObjectRef* icon : {&Track_Icon_One, &Track_Icon_Two, &Track_Icon_Three}) Unpick(*icon, kIconScale);
    for (const auto& tile : tracksLockController) {
        if (tile) Unpick(&tile->gameObject(), kTileScale);
    }
    starts_.Restore();
    if (GameObject* next = Next_Button.Get()) next->SetActive(false);
}

void TrackSelUIAnimation::SelectedTrack(int i) {
    if (i < 1 || i > static_cast<int>(tracksLockController.size())) {
        Log::Warning("TrackSelUIAnimation: no track tile " + std::to_string(i));
        return;
    }
    // Tile 1 is entry 0. Zero and numbers above the size of the list were turned away above, so
    // the subtraction cannot leave the range.
    TrackSelectionLockController* chosen = tracksLockController[static_cast<size_t>(i - 1)].Get();
    // Leaves before anything is unpicked, so pressing a locked or empty tile keeps the earlier
    // pick as it was.
    if (!chosen || chosen->IsLocked) return;
    for (const auto& tile : tracksLockController) {
        // The chosen tile is left out, so pressing it again does not make it snap down and grow
        // once more.
        if (tile && tile.Get() != chosen) Unpick(&tile->gameObject(), kTileScale);
    }
    Pick(&chosen->gameObject());
}

void TrackSelUIAnimation::ButtonsAnimation() {
    // Shown before it moves, so the slide can be seen from its beginning.
    if (GameObject* next = Next_Button.Get()) next->SetActive(true);
    MoveTo(Next_Button, Next_Pos, AnimDuration);
}

void TrackSelUIAnimation::SelectIcon(const ObjectRef& icon) {
    for (const ObjectRef* other : {&Track_Icon_One, &Track_Icon_Two, &Track_Icon_Three}) {
        // Compares the objects referred to, not the reference fields, so the match does not depend
        // on which field the caller passed.
        if (other->Get() != icon.Get()) Unpick(*other, kIconScale);
    }
    Pick(icon);
}

void TrackSelUIAnimation::SelectedTrackOne() { SelectIcon(Track_Icon_One); }

void TrackSelUIAnimation::SelectedTrackTwo() {
    // A lock that is set refuses the pick before the other icons change. When no lock controller
    // is assigned, the track counts as open.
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

// The poses must be taken first: BeginAnimation starts the chain that ends with the back button
// leaving its start pose.
void MultiPlayerModeUIAnimation::Start() {
    starts_.Take();
    BeginAnimation();
}

// The back button waits for the panel to finish growing, since it hangs on the tween's completion
// and not on a timer.
void MultiPlayerModeUIAnimation::BeginAnimation() { ScaleTo(Mode_Panel, kFinalScale, AnimDuration, false, "ButtonsAnimation"); }

void MultiPlayerModeUIAnimation::ButtonsAnimation() { MoveTo(Back_Button, Back_Pos, AnimDuration); }

void MultiPlayerModeUIAnimation::ResetPositions() {
    SetScale(Mode_Panel, 0.4f);
    starts_.Restore();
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
    MoveAll({{&Back_Button, &Back_Pos}, {&Next_Button, &Next_Pos}}, AnimDuration);
}

// ---- main selection ----

void MainSelectionUIAnimation::Methods(MethodTable<MainSelectionUIAnimation>& m) {
    m.Inherit<ScreenAnimation>();
    m.Add("IconsAnimationMainMenu", &MainSelectionUIAnimation::IconsAnimationMainMenu);
    m.Add("ButtonsAnimationMainMenu", &MainSelectionUIAnimation::ButtonsAnimationMainMenu);
}

void MainSelectionUIAnimation::Start() { starts_.Take(); }

// Runs at each enabling, so the racing panel is hidden again whenever this screen comes up. The
// hub is looked up by object name, and a missing object, component or panel just leaves things as
// they are.
void MainSelectionUIAnimation::OnEnable() {
    GameObject* hubObject = GameObject::Find(kMenuManagerObject);
    MenuManager* hub = hubObject ? hubObject->GetComponent<MenuManager>() : nullptr;
    if (!hub) return;
    if (GameObject* racing = hub->Racing_Mode_Main.Get()) racing->SetActive(false);
}

// After a reset the logo grows from 0 to 0.7, and the icons follow when it is done.
void MainSelectionUIAnimation::BeginAnimation() { ScaleTo(Logo, kLogoScale, LogoAnimDuration, true, "IconsAnimationMainMenu"); }

void MainSelectionUIAnimation::IconsAnimationMainMenu() {
    MoveAll({{&Buggy_Icon, &Buggies_Pos}, {&Character_Icon, &Character_Pos}}, AnimDuration);
    // Lands 0.2 s after the other two icons: at 0.7 s against 0.5 s with the default duration.
    MoveTo(Weapon_Icon, Weapon_Pos, AnimDuration + 0.2f);
}

void MainSelectionUIAnimation::ButtonsAnimationMainMenu() {
    MoveAll({{&Back_Button, &Back_Pos}, {&Next_Button, &Next_Pos}}, AnimDuration);
}

void MainSelectionUIAnimation::ResetPositions() {
    SetScale(Logo, 0.0f);
    starts_.Restore();
}

// ---- garage ----

void BuggySelUIAnimation::Methods(MethodTable<BuggySelUIAnimation>& m) {
    m.Inherit<ScreenAnimation>();
    m.Add("ButtonsAnimation", &BuggySelUIAnimation::ButtonsAnimation);
    m.Add("PanelsAnimation", &BuggySelUIAnimation::PanelsAnimation);
    m.Add("DisableTutorial", &BuggySelUIAnimation::DisableTutorial);
}

void BuggySelUIAnimation::Start() {
    starts_.Take();
    BeginAnimation();
}

// Shows the swipe hint anew at each enabling and takes it away after kTutorialSeconds, independent
// of how far the intro has come.
void BuggySelUIAnimation::OnEnable() {
    if (GameObject* hint = swipeTutorial.Get()) hint->SetActive(true);
    Invoke("DisableTutorial", kTutorialSeconds);
}

void BuggySelUIAnimation::DisableTutorial() {
    if (GameObject* hint = swipeTutorial.Get()) hint->SetActive(false);
}

// The stages overlap because they run on timers: logo at 0 s, buttons at 0.2 s, panel at 0.4 s,
// with the last motion over at 0.9 s by default. A missing logo does not hold up the rest, as no
// stage waits for a tween.
void BuggySelUIAnimation::BeginAnimation() {
    MoveTo(Logo, Logo_Pos, LogoAnimDuration);
    Invoke("ButtonsAnimation", 0.2f);
}

void BuggySelUIAnimation::ButtonsAnimation() {
    MoveAll({{&Buy_Button, &Buy_Pos}, {&Back_Button, &Back_Pos}, {&Next_Button, &Next_Pos}}, AnimDuration);
    Invoke("PanelsAnimation", 0.2f);
}

void BuggySelUIAnimation::PanelsAnimation() { MoveTo(Texture_Panel, Texture_Pos, AnimDuration); }

// Positions are enough here, since this intro slides its elements and scales none.
void BuggySelUIAnimation::ResetPositions() { starts_.Restore(); }

// ---- driver screen ----

void CharacterSelUIAnimation::Methods(MethodTable<CharacterSelUIAnimation>& m) {
    m.Inherit<ScreenAnimation>();
    m.Add("ButtonsAnimation", &CharacterSelUIAnimation::ButtonsAnimation);
    m.Add("PanelsAnimation", &CharacterSelUIAnimation::PanelsAnimation);
}

void CharacterSelUIAnimation::Start() {
    starts_.Take();
    BeginAnimation();
}

// Uses the garage's timing: the buttons and the customize panel leave at 0.2 s and the two side
// panels at 0.4 s, before the logo has landed at 0.5 s.
void CharacterSelUIAnimation::BeginAnimation() {
    MoveTo(Logo, Logo_Pos, LogoAnimDuration);
    Invoke("ButtonsAnimation", 0.2f);
}

void CharacterSelUIAnimation::ButtonsAnimation() {
    MoveAll({{&Buy_Button, &Buy_Pos},
             {&Back_Button, &Back_Pos},
             {&Next_Button, &Next_Pos},
             {&CustomizePanel, &CustomizePanel_Pos}},
            AnimDuration);
    Invoke("PanelsAnimation", 0.2f);
}

void CharacterSelUIAnimation::PanelsAnimation() {
    MoveAll({{&Texture_Panel, &Texture_Pos}, {&Specs_Panel, &Specs_Pos}}, AnimDuration);
}

void CharacterSelUIAnimation::ResetPositions() { starts_.Restore(); }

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
    starts_.Take();
    BeginAnimation();
}

// Mixes timers and completion calls. By default icon one grows from 0.4 to 0.8 s, icon two starts
// when it is done, icon three follows at 0.95 s and the buttons at 1.15 s, arriving at 1.65 s.
void WeaponSelUIAnimation::BeginAnimation() {
    MoveTo(Logo, Logo_Pos, AnimDuration);
    Invoke("IconOneAnimation", 0.4f);
}

void WeaponSelUIAnimation::IconOneAnimation() {
    // Icon two hangs on this tween's completion, so Weapon_Icon_One must be assigned for the chain
    // to go on. AnimDuration has to stay above 0.1 for the time to be positive.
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
    MoveAll({{&Back_Button, &Back_Pos}, {&Next_Button, &Next_Pos}}, AnimDuration);
}

// Goes over all three icons, so the one picked before eases back to 1.0 while the new one grows to
// 1.15. Pressing the same icon again leaves it at 1.15.
void WeaponSelUIAnimation::Pick(const ObjectRef& icon) {
    for (const ObjectRef* o : {&Weapon_Icon_One, &Weapon_Icon_Two, &Weapon_Icon_Three}) {
        PressScale(*o, o->Get() == icon.Get() ? kClickedScale : kFinalScale);
    }
}

void WeaponSelUIAnimation::ResetPositions() {
    // Back to nothing, so that the next intro has the icons to grow again.
    SetScaleAll({&Weapon_Icon_One, &Weapon_Icon_Two, &Weapon_Icon_Three}, 0.0f);
    starts_.Restore();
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

void LoginUIAnimation::Start() { starts_.Take(); }

// The growth goes by speed, so how long it lasts depends on the start scale that ResetPositions
// sets. The three icons begin to slide when it is complete.
void LoginUIAnimation::BeginAnimation() { ScaleTo(Logo, kFinalScale, LogoAnimDuration, true, "IconsAnimationMainMenu"); }

void LoginUIAnimation::IconsAnimationMainMenu() {
    MoveAll({{&Register_Icon, &Register_Pos}, {&Login_Icon, &Login_Pos}, {&Offline_Icon, &Offline_Pos}}, AnimDuration);
}

// Reads AnimDuration as a speed, although the icons above use the same field as a time: raising it
// slows the icons and quickens the panels.
void LoginUIAnimation::LoginAnimation() { ScaleTo(Login_Panel, kFinalScale, AnimDuration, true); }
void LoginUIAnimation::RegisterAnimation() { ScaleTo(Register_Panel, kFinalScale, AnimDuration, true); }

void LoginUIAnimation::ResetPositions() {
    SetScale(Logo, kLogoStartScale);
    starts_.Restore();
}

// This screen has no motion of its own: the two inherited names and ButtonsAnimation can be called
// like on the other screens, and each ends in an empty body.
void SettingUIAnimation::Methods(MethodTable<SettingUIAnimation>& m) {
    m.Inherit<ScreenAnimation>();
    m.Add("ButtonsAnimation", &SettingUIAnimation::ButtonsAnimation);
}

}  // namespace Velomark
