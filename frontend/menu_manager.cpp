/*
 * Turns menu button presses into screen changes and carries the player's choices through to
 * loading a race. The screen handlers hand a constant row to Apply, which resolves the row's
 * member pointers and intro names against this hub at the moment of the change. Start has to fill
 * the animation references before a row is applied, because an intro whose reference is empty is
 * skipped without a word. Choices of mode, environment and join code go into the shared state of
 * Constants, GlobalVariables and GameData before the next screen opens. Race, or an accepted join
 * code, then starts LoadingRoutine, which reads that state after a short wait and picks the scene.
 */
#include "frontend/menu_manager.h"

#include "core/game_data.h"
#include "core/race_selection.h"
#include "core/shared_state.h"
#include "core/sound.h"
#include "frontend/menu_helpers.h"
#include "frontend/screen_animations.h"

using namespace engine;

namespace Velomark {

namespace {
// In seconds. LoadingRoutine waits this long before it reads the shared choices or asks for a
// scene.
constexpr float kLoadingWait = 0.5f;
constexpr size_t kJoinCodeLength = 6;
}  // namespace

void MenuManager::Methods(MethodTable<MenuManager>& m) {
    m.Add("OpenMainMenuScreen", &MenuManager::OpenMainMenuScreen);
    m.Add("OpenLoginScreen", &MenuManager::OpenLoginScreen);
    m.Add("Login", &MenuManager::Login);
    m.Add("Register", &MenuManager::Register);
    m.Add("OpenSettingsScreen", &MenuManager::OpenSettingsScreen);
    m.Add("OpenStoreScreen", &MenuManager::OpenStoreScreen);
    m.Add("OpenLeaderboard", &MenuManager::OpenLeaderboard);
    m.Add("OpenPlayerMode", &MenuManager::OpenPlayerMode);
    m.Add("OpenMultiPlayerMode", &MenuManager::OpenMultiPlayerMode);
    m.Add("OpenRacingMode", &MenuManager::OpenRacingMode);
    m.Add("OpenRaceWithFriendMode", &MenuManager::OpenRaceWithFriendMode);
    m.Add("OpenGlobalRaceMode", &MenuManager::OpenGlobalRaceMode);
    m.Add("OpenMainSelectionScreen", &MenuManager::OpenMainSelectionScreen);
    m.Add("OpenEnvironmentSelectionScreen", &MenuManager::OpenEnvironmentSelectionScreen);
    m.Add("OpenTrackSelection", &MenuManager::OpenTrackSelection);
    m.Add("OpenTrackSelectionDesert", &MenuManager::OpenTrackSelectionDesert);
    m.Add("OpenBuggySelectionPanel", &MenuManager::OpenBuggySelectionPanel);
    m.Add("OpenCharacterSelectionPanel", &MenuManager::OpenCharacterSelectionPanel);
    m.Add("OpenWeaponSelectionPanel", &MenuManager::OpenWeaponSelectionPanel);
    m.Add("BackButtonClickSound", &MenuManager::BackButtonClickSound);
    m.Add("OnNextFromMainSelectionPanel", &MenuManager::OnNextFromMainSelectionPanel);
    m.Add("OnBackFromEnvAndMultiModeSelection", &MenuManager::OnBackFromEnvAndMultiModeSelection);
    m.Add("RaceMultiplayer", &MenuManager::RaceMultiplayer);
    m.Add("RaceMultiplayerPrivate", &MenuManager::RaceMultiplayerPrivate);
    // The lookup name and the C++ name differ here: a caller by this name passes the object
    // holding the code field, and the From variant reads the text out of it before the length
    // check.
    m.Add("RaceMultiplayerPrivateJoin", &MenuManager::RaceMultiplayerPrivateJoinFrom);
    m.Add("SelectForestEnvironment", &MenuManager::SelectForestEnvironment);
    m.Add("SelectDesertEnvironment", &MenuManager::SelectDesertEnvironment);
    m.Add("Race", &MenuManager::Race);
    m.Add("SelectforwardBuggy", &MenuManager::SelectforwardBuggy);
    m.Add("SelectbackwardBuggy", &MenuManager::SelectbackwardBuggy);
    m.Add("SelectNextCharacter", &MenuManager::SelectNextCharacter);
    m.Add("LoadingRoutine", &MenuManager::LoadingRoutine);
}

// The order matters: the references are looked up first because OpenMainMenuScreen, at the end,
// already resets and begins intros through them. The shared online flag outlives a scene load
// while this hub's own isMultiplayerSelected starts out false, so clearing the shared one brings
// the two into step.
void MenuManager::Start() {
    Constants::isMultiplayerSelected = false;
    GameManager::Instance().playBgMusic(true, false, GameManager::MAIN_MENU_BG);
    GameObject& self = gameObject();
    camFlying = self.GetComponent<CameraFlying>();
    mainMenuAnim = self.GetComponent<UIAnimationMainMenu>();
    enviMenuAnim = self.GetComponent<UIAnimationEnvironmentSelection>();
    loginAnim = self.GetComponent<LoginUIAnimation>();
    playerModeAnim = self.GetComponent<PlayerModeUIAnimation>();
    // One component serves the four mode screens.
    MultiPlayerModeUIAnimation* modes = self.GetComponent<MultiPlayerModeUIAnimation>();
    // All four references lead to the same object, so resetting any one of the four mode intros
    // resets the others too. A row that resets one mode and begins another therefore depends on
    // Apply doing the resets first.
    racingModeAnim = modes;
    raceWithFirendModeAnim = modes;
    globalraceModeAnim = modes;
    multiplayerAnim = modes;
    mainSelectionAnim = self.GetComponent<MainSelectionUIAnimation>();
    // The desert track screen's animation has the same type, so this lookup by type does not fill
    // trackSelectionDesertAnim. Without its scene binding that screen still opens, only with no
    // intro.
    trackSelectionAnim = self.GetComponent<TrackSelUIAnimation>();
    buggySelectionAnim = self.GetComponent<BuggySelUIAnimation>();
    weaponSelectionAnim = self.GetComponent<WeaponSelUIAnimation>();
    characterSelectionAnim = self.GetComponent<CharacterSelUIAnimation>();
    settingAnim = self.GetComponent<SettingUIAnimation>();
    if (!Constants::showLogin) {
        OpenMainMenuScreen();
    } else {
        // The first arrival of the run: the start-up hand-off decides which screen opens.
        Constants::showLogin = false;
        // No screen is opened on this path. showLogin is already cleared, so a later Start in the
        // same run takes the other branch and opens the main menu directly.
        startUpPending = true;
    }
}

void MenuManager::Click() { GameManager::Instance().ChangeSoundState(GameManager::SoundState::CLICK); }

// A missing flight component or pose costs only the camera move: the warning is logged and the
// caller carries on, so a screen change still swaps its panels.
void MenuManager::Fly(const ObjectRef& pose) {
    CameraFlying* flying = camFlying.Get();
    GameObject* target = pose.Get();
    if (!flying || !target) {
        Log::Warning("MenuManager: no camera flight or no pose to fly to");
        return;
    }
    flying->FlyCamera(*target);
}

// An unbound or vanished panel is passed over silently, here and in Show, so a row may name panels
// that a scene does not have.
void MenuManager::Hide(const ObjectRef& panel) {
    if (GameObject* p = panel.Get()) p->SetActive(false);
}

void MenuManager::Show(const ObjectRef& panel) {
    if (GameObject* p = panel.Get()) p->SetActive(true);
}

// Maps the name used in the rows to this hub's component. Null means there is nothing to animate,
// either because the name is None or because the reference is empty, and both callers check for
// it. A new Intro value needs its case here, or it falls through to the null at the end.
ScreenAnimation* MenuManager::IntroOf(Intro intro) const {
    switch (intro) {
        case Intro::None: return nullptr;
        case Intro::MainMenu: return mainMenuAnim.Get();
        case Intro::Environment: return enviMenuAnim.Get();
        case Intro::Login: return loginAnim.Get();
        case Intro::PlayerMode: return playerModeAnim.Get();
        case Intro::RacingMode: return racingModeAnim.Get();
        case Intro::RaceWithFriendMode: return raceWithFirendModeAnim.Get();
        case Intro::GlobalRaceMode: return globalraceModeAnim.Get();
        case Intro::Multiplayer: return multiplayerAnim.Get();
        case Intro::MainSelection: return mainSelectionAnim.Get();
        case Intro::TrackSelection: return trackSelectionAnim.Get();
        case Intro::TrackSelectionDesert: return trackSelectionDesertAnim.Get();
        case Intro::BuggySelection: return buggySelectionAnim.Get();
        case Intro::CharacterSelection: return characterSelectionAnim.Get();
        case Intro::WeaponSelection: return weaponSelectionAnim.Get();
        case Intro::Setting: return settingAnim.Get();
    }
    return nullptr;
}

// The login and register panels share the login component and differ only in which of its
// animations runs. For those two starts the intro argument is not consulted; loginAnim is used
// directly.
void MenuManager::StartIntro(Intro intro, IntroStart start) {
    switch (start) {
        case IntroStart::Begin:
            if (ScreenAnimation* a = IntroOf(intro)) a->BeginAnimation();
            return;
        case IntroStart::LoginPanel:
            if (LoginUIAnimation* a = loginAnim.Get()) a->LoginAnimation();
            return;
        case IntroStart::RegisterPanel:
            if (LoginUIAnimation* a = loginAnim.Get()) a->RegisterAnimation();
            return;
    }
}

// Runs one row against this hub. Hiding comes before showing because a row may list its own target
// among the hidden panels, as kToMainSelection does, and would otherwise end up hidden. Resetting
// comes before beginning because the intro being begun may be the very component just reset, as
// with the login panels and the mode screens.
void MenuManager::Apply(const ScreenChange& change, bool flyCamera) {
    Click();
    // Both conditions must hold: a row without a pose leaves the camera where the last screen put
    // it, and the caller can veto the flight of a row that has one.
    if (change.pose && flyCamera) Fly(this->*change.pose);
    for (ScreenChange::Panel panel : change.hidden) Hide(this->*panel);
    for (Intro intro : change.reset) {
        if (ScreenAnimation* a = IntroOf(intro)) a->ResetPositions();
    }
    // Exactly one of the two StartIntro calls runs, on either side of Show. Beginning early works
    // on a panel that is still hidden because the mode animations sit on the hub's object and not
    // on the panel.
    if (change.beginBeforeShow) StartIntro(change.begun, change.start);
    if (change.shown) Show(this->*change.shown);
    if (!change.beginBeforeShow) StartIntro(change.begun, change.start);
}

namespace {

using M = MenuManager;

// Leaving for one of the two online modes: the same screens are left from the same pose.
const std::vector<ScreenChange::Panel> kLeftForOnlineMode = {&M::Main_Menu, &M::Environment_Selection,
                                                             &M::Player_Mode_Multiplayer, &M::Main_Selection,
                                                             &M::Racing_Mode_Main};
// These shared lists must stay above the rows that use them: objects at namespace scope in one
// file are initialised in the order they are defined, so a row placed earlier would read a list
// that is not yet built.
const std::vector<Intro> kResetForOnlineMode = {Intro::MainSelection, Intro::RacingMode, Intro::Multiplayer,
                                                Intro::Environment, Intro::MainMenu};

// Leaving the main selection for one of its three screens, or the map for a track screen.
const std::vector<ScreenChange::Panel> kLeftMainSelection = {&M::Main_Selection};
const std::vector<Intro> kResetMainSelection = {Intro::MainSelection};
const std::vector<ScreenChange::Panel> kLeftForTrack = {&M::Main_Selection, &M::Environment_Selection};
const std::vector<Intro> kResetForTrack = {Intro::Environment, Intro::MainSelection};

// Rows hold pointers to members, not panels, so they can be built before any MenuManager exists
// and serve whichever hub applies them. The designators have to follow the order in which
// ScreenChange declares its fields, as the language requires.
const ScreenChange kToMainMenu{
    .pose = &M::MainMenu_Pos,
    .hidden = {&M::Player_Mode_Main, &M::Main_Login_Panel, &M::Settings_Panel, &M::Racing_Mode_Main},
    .reset = {Intro::Login, Intro::PlayerMode, Intro::RacingMode, Intro::Setting},
    .shown = &M::Main_Menu,
    .begun = Intro::MainMenu,
};
// Hides the login and register panels as well as the main menu, so the same row also works as the
// way back from either of them. It names no pose, so the camera stays put.
const ScreenChange kToLogin{
    .hidden = {&M::Main_Menu, &M::Login_Panel, &M::Register_Panel},
    .reset = {Intro::MainMenu},
    .shown = &M::Main_Login_Panel,
    .begun = Intro::Login,
};
const ScreenChange kToLoginPanel{
    .hidden = {&M::Main_Login_Panel},
    .reset = {Intro::Login},
    .shown = &M::Login_Panel,
    .begun = Intro::Login,
    .start = IntroStart::LoginPanel,
};
const ScreenChange kToRegisterPanel{
    .hidden = {&M::Main_Login_Panel},
    .reset = {Intro::Login},
    .shown = &M::Register_Panel,
    .begun = Intro::Login,
    .start = IntroStart::RegisterPanel,
};
const ScreenChange kToSettings{
    .hidden = {&M::Main_Menu},
    .reset = {Intro::MainMenu},
    .shown = &M::Settings_Panel,
    .begun = Intro::Setting,
};
const ScreenChange kToStore{.hidden = {&M::Main_Menu}, .reset = {Intro::MainMenu}, .shown = &M::StoreSreen};
const ScreenChange kToLeaderboard{.hidden = {&M::Main_Menu}, .reset = {Intro::MainMenu}};
const ScreenChange kToPlayerMode{
    .pose = &M::Player_Main_Mode_Pos,
    .hidden = {&M::Main_Menu, &M::Environment_Selection, &M::Player_Mode_Multiplayer, &M::Main_Selection},
    .reset = {Intro::MainSelection, Intro::Multiplayer, Intro::Environment, Intro::MainMenu},
    .shown = &M::Player_Mode_Main,
    .begun = Intro::PlayerMode,
    .beginBeforeShow = true,
};
const ScreenChange kToMultiPlayerMode{
    .hidden = {&M::Player_Mode_Main},
    .reset = {Intro::PlayerMode},
    .shown = &M::Player_Mode_Multiplayer,
    .begun = Intro::Multiplayer,
};
// Three of the resets (RaceWithFriendMode, GlobalRaceMode, Multiplayer) reach the component that
// RacingMode then begins. The repeats do no more than the first, and the begin has to come after
// them.
const ScreenChange kToRacingMode{
    .pose = &M::Player_Main_Mode_Pos,
    .hidden = {&M::Main_Menu, &M::Environment_Selection, &M::Player_Mode_Multiplayer, &M::Main_Selection,
               &M::RaceWithScreen_Mode_Main, &M::Global_Racing_Mode_Main},
    .reset = {Intro::MainSelection, Intro::RaceWithFriendMode, Intro::GlobalRaceMode, Intro::Multiplayer,
              Intro::Environment, Intro::MainMenu, Intro::PlayerMode},
    .shown = &M::Racing_Mode_Main,
    .begun = Intro::RacingMode,
    .beginBeforeShow = true,
};
const ScreenChange kToRaceWithFriendMode{
    .pose = &M::Player_MultiPlayer_Mode_Pos,
    .hidden = kLeftForOnlineMode,
    .reset = kResetForOnlineMode,
    .shown = &M::RaceWithScreen_Mode_Main,
    .begun = Intro::RaceWithFriendMode,
    .beginBeforeShow = true,
};
const ScreenChange kToGlobalRaceMode{
    .pose = &M::Player_MultiPlayer_Mode_Pos,
    .hidden = kLeftForOnlineMode,
    .reset = kResetForOnlineMode,
    .shown = &M::Global_Racing_Mode_Main,
    .begun = Intro::GlobalRaceMode,
    .beginBeforeShow = true,
};
// Main_Selection is both hidden and shown, and its intro both reset and begun, so applying this
// row while the screen is already open switches the panel off and on and plays the intro from its
// start.
const ScreenChange kToMainSelection{
    .pose = &M::Main_Selection_Pos,
    .hidden = {&M::Environment_Selection, &M::Track_Selection, &M::Track_SelectionDesert, &M::Buggy_Selection,
               &M::Character_Selection, &M::Weapon_Selection, &M::Player_Mode_Main, &M::Main_Selection},
    .reset = {Intro::MainSelection, Intro::PlayerMode, Intro::Environment, Intro::TrackSelection,
              Intro::TrackSelectionDesert, Intro::BuggySelection, Intro::CharacterSelection, Intro::WeaponSelection},
    .shown = &M::Main_Selection,
    .begun = Intro::MainSelection,
};
// Racing_Mode_Main is hidden here without RacingMode among the resets; the Multiplayer entry
// covers it, since both names lead to the one shared mode component.
const ScreenChange kToEnvironmentSelection{
    .pose = &M::Environment_Selection_Pos,
    .hidden = {&M::Player_Mode_Main, &M::Main_Selection, &M::Track_Selection, &M::Track_SelectionDesert,
               &M::Racing_Mode_Main},
    .reset = {Intro::Multiplayer, Intro::TrackSelection, Intro::TrackSelectionDesert, Intro::MainSelection,
              Intro::PlayerMode},
    .shown = &M::Environment_Selection,
    .begun = Intro::Environment,
};
const ScreenChange kToTrackSelection{
    .pose = &M::Track_Selection_Pos,
    .hidden = kLeftForTrack,
    .reset = kResetForTrack,
    .shown = &M::Track_Selection,
    .begun = Intro::TrackSelection,
};
// Shares the forest row's pose and leave lists, so the two track screens differ only in panel and
// intro. A change to kLeftForTrack or kResetForTrack affects both.
const ScreenChange kToTrackSelectionDesert{
    .pose = &M::Track_Selection_Pos,
    .hidden = kLeftForTrack,
    .reset = kResetForTrack,
    .shown = &M::Track_SelectionDesert,
    .begun = Intro::TrackSelectionDesert,
};
const ScreenChange kToBuggySelection{
    .pose = &M::Buggy_Selection_One_Pos,
    .hidden = kLeftMainSelection,
    .reset = kResetMainSelection,
    .shown = &M::Buggy_Selection,
    .begun = Intro::BuggySelection,
};
const ScreenChange kToCharacterSelection{
    .pose = &M::Character_Selection_Two_Pos,
    .hidden = kLeftMainSelection,
    .reset = kResetMainSelection,
    .shown = &M::Character_Selection,
    .begun = Intro::CharacterSelection,
};
const ScreenChange kToWeaponSelection{
    .pose = &M::Weapon_Selection_Pos,
    .hidden = kLeftMainSelection,
    .reset = kResetMainSelection,
    .shown = &M::Weapon_Selection,
    .begun = Intro::WeaponSelection,
};

}  // namespace

// isFirstTime belongs to this hub, so the flight is skipped once per hub, on the first call, even
// if the login screens were opened before it. Later calls fly to MainMenu_Pos.
void MenuManager::OpenMainMenuScreen() {
    // The scene's own first main menu keeps the camera where the scene put it.
    const bool flyCamera = !isFirstTime;
    isFirstTime = false;
    Apply(kToMainMenu, flyCamera);
}

void MenuManager::OpenLoginScreen() { Apply(kToLogin); }
void MenuManager::Login() { Apply(kToLoginPanel); }
void MenuManager::Register() { Apply(kToRegisterPanel); }
void MenuManager::OpenSettingsScreen() { Apply(kToSettings); }
void MenuManager::OpenStoreScreen() { Apply(kToStore); }
void MenuManager::OpenLeaderboard() { Apply(kToLeaderboard); }
void MenuManager::OpenPlayerMode() { Apply(kToPlayerMode); }
void MenuManager::OpenMultiPlayerMode() { Apply(kToMultiPlayerMode); }
void MenuManager::OpenRacingMode() { Apply(kToRacingMode); }
void MenuManager::OpenRaceWithFriendMode() { Apply(kToRaceWithFriendMode); }
void MenuManager::OpenGlobalRaceMode() { Apply(kToGlobalRaceMode); }

void MenuManager::OpenMainSelectionScreen(bool isMultiplayer) {
    // The mode is kept twice and both copies must agree: this hub's field steers the Next and Back
    // buttons, while the shared one is what LoadingRoutine reads to choose between a race scene
    // and a connection scene.
    isMultiplayerSelected = isMultiplayer;
    Constants::isMultiplayerSelected = isMultiplayer;
    Apply(kToMainSelection);
}

void MenuManager::OpenEnvironmentSelectionScreen() { Apply(kToEnvironmentSelection); }
void MenuManager::OpenTrackSelection() { Apply(kToTrackSelection); }
void MenuManager::OpenTrackSelectionDesert() { Apply(kToTrackSelectionDesert); }
void MenuManager::OpenBuggySelectionPanel() { Apply(kToBuggySelection); }
void MenuManager::OpenCharacterSelectionPanel() { Apply(kToCharacterSelection); }
void MenuManager::OpenWeaponSelectionPanel() { Apply(kToWeaponSelection); }

void MenuManager::BackButtonClickSound() { GameManager::Instance().ChangeSoundState(GameManager::SoundState::BACK); }

// Online play goes through the racing mode screen first and reaches the environment screen from
// RaceMultiplayer or RaceMultiplayerPrivate; offline play goes there at once.
void MenuManager::OnNextFromMainSelectionPanel() {
    if (isMultiplayerSelected) {
        OpenRacingMode();
    } else {
        OpenEnvironmentSelectionScreen();
    }
}

void MenuManager::OnBackFromEnvAndMultiModeSelection() {
    Log::Info(std::string("MenuManager: back from the environment or mode selection, online ") +
              (isMultiplayerSelected ? "true" : "false"));
    // Passing the hub's own flag back in keeps the chosen mode, where a fixed argument would
    // switch it. The save follows once the screen has changed.
    OpenMainSelectionScreen(isMultiplayerSelected);
    GameData::data().Save();
}

void MenuManager::RaceMultiplayer() {
    GlobalVariables::FORREST_SCENE_SELECTED = false;
    Constants::isMultiplayerSelected = true;
    Constants::isPrivateModeSelected = false;
    // The code lives in shared state and would outlast an earlier join attempt, so both ways of
    // starting without a code empty it.
    Constants::joinCode.clear();
    OpenEnvironmentSelectionScreen();
}

void MenuManager::RaceMultiplayerPrivate() {
    GlobalVariables::FORREST_SCENE_SELECTED = false;
    Constants::isMultiplayerSelected = true;
    Constants::isPrivateModeSelected = true;
    Constants::joinCode.clear();
    OpenEnvironmentSelectionScreen();
}

// A refused code changes nothing but the error text: the mode flags and the stored code are
// written only after the length check. An accepted one skips the environment and track screens and
// goes straight to loading, so everything LoadingRoutine reads must be set before StartLoading.
void MenuManager::RaceMultiplayerPrivateJoin(const std::string& code) {
    // Characters, not bytes: a code typed with accents is still as long as it looks.
    size_t characters = 0;
    // In UTF-8 every byte after a character's first has the form 10xxxxxx, and those are not
    // counted. An "é" is the bytes C3 A9: C3 & C0 gives C0 and counts, A9 & C0 gives 80 and does
    // not, so five plain letters and one "é" are seven bytes but six characters.
    for (unsigned char c : code) characters += (c & 0xC0) != 0x80;
    if (characters != kJoinCodeLength) {
        Show(eneterCodeInvalidText);
        return;
    }
    Hide(eneterCodeInvalidText);
    GlobalVariables::FORREST_SCENE_SELECTED = false;
    Constants::joinCode = code;
    isMultiplayerSelected = true;
    Constants::isMultiplayerSelected = true;
    Constants::isPrivateModeSelected = true;
    Show(LoadingPanel);
    StartLoading();
}

// An InputField wins over a Text on the same object. With no object or neither component the code
// stays empty, which has zero characters and so is refused with the usual error text.
void MenuManager::RaceMultiplayerPrivateJoinFrom(Ref<GameObject> codeField) {
    std::string code;
    if (GameObject* field = codeField.Get()) {
        if (auto* input = field->GetComponent<InputField>()) {
            code = input->text();
        } else if (auto* text = field->GetComponent<Text>()) {
            code = text->text;
        }
    }
    RaceMultiplayerPrivateJoin(code);
}

// The option only goes into ENVIRONMENT; the scene is chosen from selectedEnvironment. The forest
// and desert flags are always written as a pair, here and in SelectDesertEnvironment, so that a
// change of mind does not leave both set.
void MenuManager::SelectForestEnvironment(int option) {
    GameData::selectedEnvironment = core::kForest;
    Click();
    GlobalVariables::ENVIRONMENT = option;
    GlobalVariables::FORREST_SCENE_SELECTED = true;
    GlobalVariables::DESERT_SCENE_SELECTED = false;
    OpenTrackSelection();
}

void MenuManager::SelectDesertEnvironment(int option) {
    GameData::selectedEnvironment = core::kDesert;
    Click();
    GlobalVariables::ENVIRONMENT = option;
    GlobalVariables::FORREST_SCENE_SELECTED = false;
    GlobalVariables::DESERT_SCENE_SELECTED = true;
    OpenTrackSelectionDesert();
}

void MenuManager::Race() {
    // The forest and desert screens both end in this handler, so both panels are hidden without
    // asking which one was open.
    Hide(Track_Selection);
    Hide(Track_SelectionDesert);
    Show(LoadingPanel);
    StartLoading();
    GameManager::Instance().playBgMusic(false, false, GameManager::MAIN_MENU_BG);
}

void MenuManager::SelectforwardBuggy(int val) { MoveCarousel(val); }
// The value is added as it comes, just as for the forward button, so going backward takes a
// negative val from the button.
void MenuManager::SelectbackwardBuggy(int val) { MoveCarousel(val); }

void MenuManager::MoveCarousel(int val) {
    Click();
    _buggyPos += val;
    // Steps past either end land on the opposite end, which keeps the index within the four poses
    // below. From 3, +1 gives 4 and becomes 0; from 0, -1 gives -1 and becomes 3. This is not a
    // modulo: from 2, +3 gives 5 and also becomes 0. A fifth buggy needs both limits and the array
    // changed together.
    if (_buggyPos < 0) _buggyPos = 3;
    if (_buggyPos > 3) _buggyPos = 0;
    const ObjectRef* poses[] = {&Buggy_Selection_One_Pos, &Buggy_Selection_Two_Pos, &Buggy_Selection_Three_Pos,
                                &Buggy_Selection_Four_Pos};
    Fly(*poses[_buggyPos]);
    if (IGarageBars* bars = Bar_Values.Get()) {
        bars->ResetValues(_buggyPos);
        bars->SetBuggyPosition(_buggyPos);
    }
}

// Toggles between two poses and ignores its argument. A true _charFlag means the camera was last
// sent to pose One; the initial false matches kToCharacterSelection, which opens on pose Two, so
// the first press flies to One.
void MenuManager::SelectNextCharacter(int) {
    Click();
    if (_charFlag) {
        Fly(Character_Selection_Two_Pos);
        _charFlag = false;
    } else {
        Fly(Character_Selection_One_Pos);
        _charFlag = true;
    }
}

// Online is decided first, and environment and track then play no part; the current isDay is
// handed back unchanged so that the caller's assignment has no effect. Offline, trackNo counts
// from 0 and the first three tracks are by day: desert with trackNo 2 gives "desert_01" and day,
// with trackNo 3 "desert_02night" and night. Any environment other than kDesert loads a forest
// scene.
MenuManager::LoadTarget MenuManager::SceneToLoad(int environment, int trackNo, bool online, bool privateRoom) {
    if (online) return {privateRoom ? "PrivateMultiplayerConnectionScene" : "MultiplayerConnectionScene", false, GameData::isDay};
    const bool day = trackNo < 3;
    if (environment == core::kDesert) return {day ? "desert_01" : "desert_02night", true, day};
    return {day ? "ForestBeachEnvLoader" : "ForestBeachEnvNightNew", true, day};
}

void MenuManager::StartLoading() { StartCoroutine(LoadingRoutine()); }

// The choices are read after the wait, not when the coroutine starts, so what counts is the shared
// state at that later moment. The pause also gives the loading panel frames to appear in before a
// direct LoadScene holds up the game.
Routine MenuManager::LoadingRoutine() {
    co_await wait::Seconds(kLoadingWait);
    const bool online = Constants::isMultiplayerSelected;
    if (!online) {
        // The race goes through the one race selection, which writes what the race scenes read.
        core::RaceSelection selection;
        // Any value other than kDesert becomes kForest, the same rule SceneToLoad applies, so the
        // recorded selection and the loaded scene cannot name different environments.
        selection.environment = GameData::selectedEnvironment == core::kDesert ? core::kDesert : core::kForest;
        // The race selection counts tracks from 1 and GameData::trackNo from 0: trackNo 3 is
        // recorded as track 4.
        selection.track = GameData::trackNo + 1;
        // A refused selection ends the routine before isDay is changed or any scene is requested.
        if (!core::SelectRace(selection)) co_return;
    }
    const LoadTarget target =
        SceneToLoad(GameData::selectedEnvironment, GameData::trackNo, online, Constants::isPrivateModeSelected);
    GameData::isDay = target.isDay;
    if (!target.async) {
        SceneManager::LoadScene(target.scene);
        co_return;
    }
    async = SceneManager::LoadSceneAsync(target.scene);
    if (!async) co_return;
    // The loop yields once per frame whether or not a bar is bound, so a missing bar affects only
    // the display; without the yield it would spin inside one frame and the load could not be seen
    // to progress.
    while (!async->isDone()) {
        if (Image* bar = LoadingBar.Get()) bar->SetFillAmount(async->progress());
        co_await wait::NextFrame();
    }
    // The loop ends as soon as the load is done, without drawing that last progress value, so the
    // bar is filled here.
    if (Image* bar = LoadingBar.Get()) bar->SetFillAmount(1.0f);
}

}  // namespace Velomark
