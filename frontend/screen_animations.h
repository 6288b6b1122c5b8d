#pragma once
// The intros of the menu screens: titles grow in with a bounce, buttons slide from where the
// scene lays them out to their marks, icons pop up one after another. Each screen has one
// component with the same three kinds of operation: begin the intro, put everything back to the
// start poses at once, and press effects on tiles. All motion runs on the tween engine.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/math.h"

namespace Velomark {

class TrackSelectionLockController;

class ScreenAnimation : public engine::Behaviour {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    virtual void BeginAnimation() {}
    // Back to the start poses at once.
    virtual void ResetPositions() {}

    static void Methods(engine::MethodTable<ScreenAnimation>& m);

protected:
    // World position of an object now, or zero for a missing one.
    static engine::Vector3 PositionOf(const ObjectRef& o);
    static void Place(const ObjectRef& o, const engine::Vector3& position);
    static void SetScale(const ObjectRef& o, float uniform);
    // Intro tweens: ease-out bounce. A time, or with `bySpeed` the distance over that speed.
    void MoveTo(const ObjectRef& o, const ObjectRef& destination, float time, const std::string& onComplete = {},
                float delay = 0.0f);
    void ScaleTo(const ObjectRef& o, float uniform, float time, bool bySpeed, const std::string& onComplete = {},
                 float delay = 0.0f);
    // Press effects: linear, 0.15 s.
    static void PressScale(const ObjectRef& o, float uniform);

    // An element that slides from where the scene lays it out to its mark.
    struct Slide {
        const ObjectRef* element;
        const ObjectRef* mark;
    };
    // A group that moves or grows together; the callback, if any, follows the last of them.
    void MoveAll(std::initializer_list<Slide> slides, float time, const std::string& onCompleteLast = {});
    void ScaleAll(std::initializer_list<const ObjectRef*> objects, float uniform, float time, bool bySpeed,
                  const std::string& onCompleteLast = {});
    static void SetScaleAll(std::initializer_list<const ObjectRef*> objects, float uniform);

    // The start poses of a component's sliding elements: taken once the layout is known, put back
    // on reset (the origin until they are taken). Names the component's own fields, so it lives
    // and dies with them.
    class StartPoses {
    public:
        StartPoses(std::initializer_list<const ObjectRef*> elements);
        void Take();
        void Restore() const;

    private:
        std::vector<std::pair<const ObjectRef*, engine::Vector3>> poses_;
    };
};

inline constexpr float kFinalScale = 1.0f;
inline constexpr float kClickedScale = 1.15f;
inline constexpr float kPressTime = 0.15f;

class UIAnimationMainMenu : public ScreenAnimation {
public:
    ObjectRef Logo, LoginButton, CoinsButton, BattleModeButton, RacingModeButton;
    ObjectRef posLoginButton, posCoinsButton, posBattleMode, posRacingMode;
    ObjectRef SettingsIcon, StoreIcon, LeaderboardIcon, HelpIcon;
    float animDuration = 0.5f;
    float logoAnimDuration = 2.0f;  // a speed: scale units per second

    void Start() override;
    void BeginAnimation() override;
    void ResetPositions() override { ResetAnimationObjects(); }
    void IconsAnimationMainMenu();
    void AnimationComplete();
    void ResetAnimationObjects();
    static void Methods(engine::MethodTable<UIAnimationMainMenu>& m);

private:
    StartPoses starts_{&LoginButton, &CoinsButton, &BattleModeButton, &RacingModeButton};
};

class UIAnimationEnvironmentSelection : public ScreenAnimation {
public:
    ObjectRef Label, ForestEnvironment, DesertEnvironment, CoinsButton, BackButton, NextButton;
    ObjectRef CoinsPosition, BackPos, NextPos;
    ObjectRef EnvironmentIcon, BuggiesIcon, CharactersIcon, WeaponsIcon;
    float animDuration = 0.5f;
    float LogoAnimDuration = 0.5f;  // a time for the label, a speed for the two tiles

    void Start() override;
    void BeginAnimation() override;
    void ResetPositions() override { ResetAnimationObjects(); }
    void IconsAnimation();
    void AnimationComplete();
    void ResetAnimationObjects();
    void OnClickedForest() { PressScale(ForestEnvironment, kClickedScale); }
    void OnClickedDesert() { PressScale(DesertEnvironment, kClickedScale); }
    void OnReleasedForest() { PressScale(ForestEnvironment, kFinalScale); }
    void OnReleasedDesert() { PressScale(DesertEnvironment, kFinalScale); }
    static void Methods(engine::MethodTable<UIAnimationEnvironmentSelection>& m);

private:
    StartPoses starts_{&CoinsButton, &BackButton, &NextButton};
};

class TrackSelUIAnimation : public ScreenAnimation {
public:
    ObjectRef Logo, Back_Button, Next_Button, Back_Pos, Next_Pos;
    ObjectRef Track_Icon_One, Track_Icon_Two, Track_Icon_Three;
    engine::Ref<TrackSelectionLockController> Track_Two_LockController, Track_Three_LockController;
    std::vector<engine::Ref<TrackSelectionLockController>> tracksLockController;
    float AnimDuration = 0.5f;

    static constexpr float kTileScale = 0.7f;
    static constexpr float kSelectedTileScale = 0.8f;
    static constexpr float kIconScale = 0.7f;
    static constexpr float kTileStagger = 0.1f;

    void Start() override;
    void BeginAnimation() override;
    void ResetPositions() override;
    // Tile number from 1.
    void SelectedTrack(int i);
    void ButtonsAnimation();
    void SelectedTrackOne();
    void SelectedTrackTwo();
    void SelectedTrackThree();
    void IconOneAnimation();
    void IconTwoAnimation();
    void IconThreeAnimation();
    static void Methods(engine::MethodTable<TrackSelUIAnimation>& m);

    // A tile's or icon's outline effect: its child "Outline", when it has one.
    static void SetOutline(const ObjectRef& o, bool on);

private:
    void SelectIcon(const ObjectRef& icon);
    // A tile or icon picked: it grows a little, lights its outline and the next button comes in.
    void Pick(const ObjectRef& o);
    static void Unpick(const ObjectRef& o, float scale);
    StartPoses starts_{&Logo, &Back_Button, &Next_Button};
};

class MultiPlayerModeUIAnimation : public ScreenAnimation {
public:
    ObjectRef Mode_Panel, Back_Button, Next_Button, Back_Pos;
    float AnimDuration = 0.5f;
    void Start() override;
    void BeginAnimation() override;
    void ResetPositions() override;
    void ButtonsAnimation();
    static void Methods(engine::MethodTable<MultiPlayerModeUIAnimation>& m);

private:
    StartPoses starts_{&Back_Button, &Next_Button};
};

class PlayerModeUIAnimation : public ScreenAnimation {
public:
    ObjectRef Mode_Single, Mode_Multi, Back_Button, Next_Button, Back_Pos, Next_Pos;
    float AnimDuration = 0.5f;
    void SingleClickedAnimation() { PressScale(Mode_Single, kClickedScale); }
    void MultiClickedAnimation() { PressScale(Mode_Multi, kClickedScale); }
    void SingleReleasedAnimation() { PressScale(Mode_Single, kFinalScale); }
    void MultiReleaseAnimation() { PressScale(Mode_Multi, kFinalScale); }
    void ButtonsAnimation();
    static void Methods(engine::MethodTable<PlayerModeUIAnimation>& m);
};

class MainSelectionUIAnimation : public ScreenAnimation {
public:
    ObjectRef Logo, Buggy_Icon, Character_Icon, Weapon_Icon, Back_Button, Next_Button;
    ObjectRef Buggies_Pos, Character_Pos, Weapon_Pos, Back_Pos, Next_Pos;
    float AnimDuration = 0.5f;
    float LogoAnimDuration = 2.0f;  // a speed
    static constexpr float kLogoScale = 0.7f;
    void Start() override;
    void OnEnable() override;
    void BeginAnimation() override;
    void ResetPositions() override;
    void IconsAnimationMainMenu();
    void ButtonsAnimationMainMenu();
    static void Methods(engine::MethodTable<MainSelectionUIAnimation>& m);

private:
    StartPoses starts_{&Buggy_Icon, &Character_Icon, &Weapon_Icon, &Back_Button, &Next_Button};
};

class BuggySelUIAnimation : public ScreenAnimation {
public:
    ObjectRef Logo, Texture_Panel, Buy_Button, Back_Button, Next_Button;
    ObjectRef Logo_Pos, Texture_Pos, Buy_Pos, Back_Pos, Next_Pos;
    ObjectRef swipeTutorial;
    float AnimDuration = 0.5f;
    float LogoAnimDuration = 0.5f;
    static constexpr float kTutorialSeconds = 4.0f;
    void Start() override;
    void OnEnable() override;
    void BeginAnimation() override;
    void ResetPositions() override;
    void ButtonsAnimation();
    void PanelsAnimation();
    void DisableTutorial();
    static void Methods(engine::MethodTable<BuggySelUIAnimation>& m);

private:
    StartPoses starts_{&Logo, &Texture_Panel, &Buy_Button, &Back_Button, &Next_Button};
};

class CharacterSelUIAnimation : public ScreenAnimation {
public:
    ObjectRef Logo, Specs_Panel, Texture_Panel, Buy_Button, Back_Button, Next_Button, CustomizePanel;
    ObjectRef Logo_Pos, Specs_Pos, Texture_Pos, Buy_Pos, Back_Pos, Next_Pos, CustomizePanel_Pos;
    float AnimDuration = 0.5f;
    float LogoAnimDuration = 0.5f;
    void Start() override;
    void BeginAnimation() override;
    void ResetPositions() override;
    void ButtonsAnimation();
    void PanelsAnimation();
    static void Methods(engine::MethodTable<CharacterSelUIAnimation>& m);

private:
    StartPoses starts_{&Logo, &Specs_Panel, &Texture_Panel, &Buy_Button, &Back_Button, &Next_Button, &CustomizePanel};
};

class WeaponSelUIAnimation : public ScreenAnimation {
public:
    ObjectRef Logo, Back_Button, Next_Button, Logo_Pos, Back_Pos, Next_Pos;
    ObjectRef Weapon_Icon_One, Weapon_Icon_Two, Weapon_Icon_Three;
    float AnimDuration = 0.5f;
    void Start() override;
    void BeginAnimation() override;
    void ResetPositions() override;
    void IconOneAnimation();
    void IconTwoAnimation();
    void IconThreeAnimation();
    void ButtonsAnimation();
    void WeaponOneClicked() { Pick(Weapon_Icon_One); }
    void WeaponTwoClicked() { Pick(Weapon_Icon_Two); }
    void WeaponThreeClicked() { Pick(Weapon_Icon_Three); }
    static void Methods(engine::MethodTable<WeaponSelUIAnimation>& m);

private:
    void Pick(const ObjectRef& icon);
    StartPoses starts_{&Logo, &Back_Button, &Next_Button};
};

class LoginUIAnimation : public ScreenAnimation {
public:
    ObjectRef Logo, Register_Icon, Login_Icon, Offline_Icon, Register_Pos, Login_Pos, Offline_Pos;
    ObjectRef Login_Panel, Register_Panel;
    float AnimDuration = 2.0f;      // a time for the icons, a speed for the panels
    float LogoAnimDuration = 2.0f;  // a speed
    static constexpr float kLogoStartScale = 0.4f;
    void Start() override;
    void BeginAnimation() override;
    void ResetPositions() override;
    void IconsAnimationMainMenu();
    void LoginAnimation();
    void RegisterAnimation();
    void ResetLogin() {}
    void ResetRegister() {}
    static void Methods(engine::MethodTable<LoginUIAnimation>& m);

private:
    StartPoses starts_{&Register_Icon, &Login_Icon, &Offline_Icon};
};

class SettingUIAnimation : public ScreenAnimation {
public:
    void ButtonsAnimation() {}
    static void Methods(engine::MethodTable<SettingUIAnimation>& m);
};

}  // namespace Velomark
