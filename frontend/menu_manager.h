#pragma once
// The hub of the menu scene. Every screen change follows one pattern: the click sound, the camera
// flies to the screen's pose, the screens left are hidden and their intros put back to their start
// poses, and the new screen is shown with its intro begun; each change is a row of data. The hub also records the chosen mode
// and environment and, once a track is chosen, loads the race behind the loading panel.
#include <memory>
#include <string>

#include "frontend/screen_change.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace Velomark {

class CameraFlying;
class ScreenAnimation;
class UIAnimationMainMenu;
class UIAnimationEnvironmentSelection;
class LoginUIAnimation;
class PlayerModeUIAnimation;
class MultiPlayerModeUIAnimation;
class MainSelectionUIAnimation;
class TrackSelUIAnimation;
class BuggySelUIAnimation;
class WeaponSelUIAnimation;
class CharacterSelUIAnimation;
class SettingUIAnimation;

// What the garage's stat bars offer the carousel: the garage screen implements it.
class IGarageBars {
public:
    virtual ~IGarageBars() = default;
    virtual void ResetValues(int buggy) = 0;
    virtual void SetBuggyPosition(int buggy) = 0;
};

// The scene object the hub sits on; other components find the hub by this name.
inline constexpr const char* kMenuManagerObject = "MenuManager";

class MenuManager : public engine::Behaviour {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    // Looked up on the hub's own object when it starts.
    engine::Ref<CameraFlying> camFlying;
    engine::Ref<UIAnimationMainMenu> mainMenuAnim;
    engine::Ref<UIAnimationEnvironmentSelection> enviMenuAnim;
    engine::Ref<LoginUIAnimation> loginAnim;
    engine::Ref<PlayerModeUIAnimation> playerModeAnim;
    engine::Ref<MultiPlayerModeUIAnimation> racingModeAnim, raceWithFirendModeAnim, globalraceModeAnim, multiplayerAnim;
    engine::Ref<MainSelectionUIAnimation> mainSelectionAnim;
    engine::Ref<TrackSelUIAnimation> trackSelectionAnim;
    engine::Ref<BuggySelUIAnimation> buggySelectionAnim;
    engine::Ref<WeaponSelUIAnimation> weaponSelectionAnim;
    engine::Ref<CharacterSelUIAnimation> characterSelectionAnim;
    engine::Ref<SettingUIAnimation> settingAnim;
    // The desert track screen's own, bound in the scene.
    engine::Ref<TrackSelUIAnimation> trackSelectionDesertAnim;

    bool isFirstTime = true;
    std::shared_ptr<engine::AsyncOperation> async;
    int _buggyPos = 0;
    bool _charFlag = false;
    bool isMultiplayerSelected = false;
    // Set on the run's first arrival, which opens no screen itself: the start-up hand-off
    // takes it and decides the first screen.
    bool startUpPending = false;

    // Camera poses.
    ObjectRef MainMenu_Pos, Player_Main_Mode_Pos, Player_MultiPlayer_Mode_Pos, Environment_Selection_Pos,
        Main_Selection_Pos, Buggy_Selection_One_Pos, Buggy_Selection_Two_Pos, Buggy_Selection_Three_Pos,
        Buggy_Selection_Four_Pos, Character_Selection_One_Pos, Character_Selection_Two_Pos, Weapon_Selection_Pos,
        Track_Selection_Pos;

    // Panels.
    ObjectRef Main_Menu, Player_Mode_Main, Racing_Mode_Main, Global_Racing_Mode_Main, RaceWithScreen_Mode_Main,
        Player_Mode_Multiplayer, Environment_Selection, Main_Selection, Track_Selection, Track_SelectionDesert,
        Buggy_Selection, Character_Selection, Weapon_Selection, Settings_Panel, Main_Login_Panel, Login_Panel,
        Register_Panel, StoreSreen, LoadingPanel;
    engine::Ref<engine::Image> LoadingBar;
    ObjectRef eneterCodeInvalidText;

    // The garage's stat bars; none until the garage screen is in the scene.
    engine::InterfaceRef<IGarageBars> Bar_Values;

    void Start() override;

    void OpenMainMenuScreen();
    void OpenLoginScreen();
    void Login();
    void Register();
    void OpenSettingsScreen();
    void OpenStoreScreen();
    void OpenLeaderboard();
    void OpenPlayerMode();
    void OpenMultiPlayerMode();
    void OpenRacingMode();
    void OpenRaceWithFriendMode();
    void OpenGlobalRaceMode();
    void OpenMainSelectionScreen(bool isMultiplayer);
    void OpenEnvironmentSelectionScreen();
    void OpenTrackSelection();
    void OpenTrackSelectionDesert();
    void OpenBuggySelectionPanel();
    void OpenCharacterSelectionPanel();
    void OpenWeaponSelectionPanel();

    void BackButtonClickSound();
    void OnNextFromMainSelectionPanel();
    void OnBackFromEnvAndMultiModeSelection();
    void RaceMultiplayer();
    void RaceMultiplayerPrivate();
    // The code field's text: anything but exactly six characters is refused.
    void RaceMultiplayerPrivateJoin(const std::string& code);
    // Reads the code from the input field (or text) bound to the join button.
    void RaceMultiplayerPrivateJoinFrom(engine::Ref<engine::GameObject> codeField);
    void SelectForestEnvironment(int option);
    void SelectDesertEnvironment(int option);
    void Race();
    void SelectforwardBuggy(int val);
    void SelectbackwardBuggy(int val);
    void SelectNextCharacter(int val);

    // The scene to load for the chosen environment, track and mode, and whether it loads in the
    // background behind the loading bar (race scenes) or at once (connection scenes).
    struct LoadTarget {
        std::string scene;
        bool async = false;
        bool isDay = true;
    };
    static LoadTarget SceneToLoad(int environment, int trackNo, bool online, bool privateRoom);

    engine::Routine LoadingRoutine();

    static void Methods(engine::MethodTable<MenuManager>& m);

private:
    void Click();
    void Fly(const ObjectRef& pose);
    static void Hide(const ObjectRef& panel);
    static void Show(const ObjectRef& panel);
    // `flyCamera` false keeps the camera where it is whatever pose the change names.
    void Apply(const ScreenChange& change, bool flyCamera = true);
    void StartIntro(Intro intro, IntroStart start);
    ScreenAnimation* IntroOf(Intro intro) const;
    void MoveCarousel(int val);
    void StartLoading();
};

}  // namespace Velomark
