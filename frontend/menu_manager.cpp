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
    m.Add("RaceMultiplayerPrivateJoin", &MenuManager::RaceMultiplayerPrivateJoinFrom);
    m.Add("SelectForestEnvironment", &MenuManager::SelectForestEnvironment);
    m.Add("SelectDesertEnvironment", &MenuManager::SelectDesertEnvironment);
    m.Add("Race", &MenuManager::Race);
    m.Add("SelectforwardBuggy", &MenuManager::SelectforwardBuggy);
    m.Add("SelectbackwardBuggy", &MenuManager::SelectbackwardBuggy);
    m.Add("SelectNextCharacter", &MenuManager::SelectNextCharacter);
    m.Add("LoadingRoutine", &MenuManager::LoadingRoutine);
}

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
    racingModeAnim = modes;
    raceWithFirendModeAnim = modes;
    globalraceModeAnim = modes;
    multiplayerAnim = modes;
    mainSelectionAnim = self.GetComponent<MainSelectionUIAnimation>();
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
        startUpPending = true;
    }
}

void MenuManager::Click() { GameManager::Instance().ChangeSoundState(GameManager::SoundState::CLICK); }

void MenuManager::Fly(const ObjectRef& pose) {
    CameraFlying* flying = camFlying.Get();
    GameObject* target = pose.Get();
    if (!flying || !target) {
        Log::Warning("MenuManager: no camera flight or no pose to fly to");
        return;
    }
    flying->FlyCamera(*target);
}

void MenuManager::Hide(const ObjectRef& panel) {
    if (GameObject* p = panel.Get()) p->SetActive(false);
}

void MenuManager::Show(const ObjectRef& panel) {
    if (GameObject* p = panel.Get()) p->SetActive(true);
}

void MenuManager::Begin(ScreenAnimation* anim) {
    if (anim) anim->BeginAnimation();
}

void MenuManager::Reset(ScreenAnimation* anim) {
    if (anim) anim->ResetPositions();
}

void MenuManager::OpenMainMenuScreen() {
    Click();
    if (isFirstTime) {
        isFirstTime = false;
    } else {
        Fly(MainMenu_Pos);
    }
    Hide(Player_Mode_Main);
    Hide(Main_Login_Panel);
    Hide(Settings_Panel);
    Hide(Racing_Mode_Main);
    Reset(loginAnim.Get());
    Reset(playerModeAnim.Get());
    Reset(racingModeAnim.Get());
    Reset(settingAnim.Get());
    Show(Main_Menu);
    Begin(mainMenuAnim.Get());
}

void MenuManager::OpenLoginScreen() {
    Click();
    Hide(Main_Menu);
    Hide(Login_Panel);
    Hide(Register_Panel);
    Reset(mainMenuAnim.Get());
    Show(Main_Login_Panel);
    Begin(loginAnim.Get());
}

void MenuManager::Login() {
    Click();
    Hide(Main_Login_Panel);
    Reset(loginAnim.Get());
    Show(Login_Panel);
    if (LoginUIAnimation* a = loginAnim.Get()) a->LoginAnimation();
}

void MenuManager::Register() {
    Click();
    Hide(Main_Login_Panel);
    Reset(loginAnim.Get());
    Show(Register_Panel);
    if (LoginUIAnimation* a = loginAnim.Get()) a->RegisterAnimation();
}

void MenuManager::OpenSettingsScreen() {
    Click();
    Hide(Main_Menu);
    Reset(mainMenuAnim.Get());
    Show(Settings_Panel);
    Begin(settingAnim.Get());
}

void MenuManager::OpenStoreScreen() {
    Click();
    Hide(Main_Menu);
    Reset(mainMenuAnim.Get());
    Show(StoreSreen);
}

void MenuManager::OpenLeaderboard() {
    Click();
    Hide(Main_Menu);
    Reset(mainMenuAnim.Get());
}

void MenuManager::OpenPlayerMode() {
    Click();
    Fly(Player_Main_Mode_Pos);
    Hide(Main_Menu);
    Hide(Environment_Selection);
    Hide(Player_Mode_Multiplayer);
    Hide(Main_Selection);
    Reset(mainSelectionAnim.Get());
    Reset(multiplayerAnim.Get());
    Reset(enviMenuAnim.Get());
    Reset(mainMenuAnim.Get());
    Begin(playerModeAnim.Get());
    Show(Player_Mode_Main);
}

void MenuManager::OpenMultiPlayerMode() {
    Click();
    Hide(Player_Mode_Main);
    Reset(playerModeAnim.Get());
    Show(Player_Mode_Multiplayer);
    Begin(multiplayerAnim.Get());
}

void MenuManager::OpenRacingMode() {
    Click();
    Fly(Player_Main_Mode_Pos);
    Hide(Main_Menu);
    Hide(Environment_Selection);
    Hide(Player_Mode_Multiplayer);
    Hide(Main_Selection);
    Hide(RaceWithScreen_Mode_Main);
    Hide(Global_Racing_Mode_Main);
    Reset(mainSelectionAnim.Get());
    Reset(raceWithFirendModeAnim.Get());
    Reset(globalraceModeAnim.Get());
    Reset(multiplayerAnim.Get());
    Reset(enviMenuAnim.Get());
    Reset(mainMenuAnim.Get());
    Begin(racingModeAnim.Get());
    Reset(playerModeAnim.Get());
    Show(Racing_Mode_Main);
}

void MenuManager::OpenRaceWithFriendMode() {
    Click();
    Fly(Player_MultiPlayer_Mode_Pos);
    Hide(Main_Menu);
    Hide(Environment_Selection);
    Hide(Player_Mode_Multiplayer);
    Hide(Main_Selection);
    Hide(Racing_Mode_Main);
    Reset(mainSelectionAnim.Get());
    Reset(racingModeAnim.Get());
    Reset(multiplayerAnim.Get());
    Reset(enviMenuAnim.Get());
    Reset(mainMenuAnim.Get());
    Begin(raceWithFirendModeAnim.Get());
    Show(RaceWithScreen_Mode_Main);
}

void MenuManager::OpenGlobalRaceMode() {
    Click();
    Fly(Player_MultiPlayer_Mode_Pos);
    Hide(Main_Menu);
    Hide(Environment_Selection);
    Hide(Player_Mode_Multiplayer);
    Hide(Main_Selection);
    Hide(Racing_Mode_Main);
    Reset(mainSelectionAnim.Get());
    Reset(racingModeAnim.Get());
    Reset(multiplayerAnim.Get());
    Reset(enviMenuAnim.Get());
    Reset(mainMenuAnim.Get());
    Begin(globalraceModeAnim.Get());
    Show(Global_Racing_Mode_Main);
}

void MenuManager::OpenMainSelectionScreen(bool isMultiplayer) {
    isMultiplayerSelected = isMultiplayer;
    Constants::isMultiplayerSelected = isMultiplayer;
    Click();
    Fly(Main_Selection_Pos);
    for (const ObjectRef* panel : {&Environment_Selection, &Track_Selection, &Track_SelectionDesert, &Buggy_Selection,
                                   &Character_Selection, &Weapon_Selection, &Player_Mode_Main, &Main_Selection}) {
        Hide(*panel);
    }
    Reset(mainSelectionAnim.Get());
    Reset(playerModeAnim.Get());
    Reset(enviMenuAnim.Get());
    Reset(trackSelectionAnim.Get());
    Reset(trackSelectionDesertAnim.Get());
    Reset(buggySelectionAnim.Get());
    Reset(characterSelectionAnim.Get());
    Reset(weaponSelectionAnim.Get());
    Show(Main_Selection);
    Begin(mainSelectionAnim.Get());
}

void MenuManager::OpenEnvironmentSelectionScreen() {
    Click();
    Fly(Environment_Selection_Pos);
    Hide(Player_Mode_Main);
    Hide(Main_Selection);
    Hide(Track_Selection);
    Hide(Track_SelectionDesert);
    Hide(Racing_Mode_Main);
    Reset(multiplayerAnim.Get());
    Reset(trackSelectionAnim.Get());
    Reset(trackSelectionDesertAnim.Get());
    Reset(mainSelectionAnim.Get());
    Reset(playerModeAnim.Get());
    Show(Environment_Selection);
    Begin(enviMenuAnim.Get());
}

void MenuManager::OpenTrackSelection() {
    Click();
    Fly(Track_Selection_Pos);
    Hide(Main_Selection);
    Hide(Environment_Selection);
    Reset(enviMenuAnim.Get());
    Reset(mainSelectionAnim.Get());
    Show(Track_Selection);
    Begin(trackSelectionAnim.Get());
}

void MenuManager::OpenTrackSelectionDesert() {
    Click();
    Fly(Track_Selection_Pos);
    Hide(Main_Selection);
    Hide(Environment_Selection);
    Reset(enviMenuAnim.Get());
    Reset(mainSelectionAnim.Get());
    Show(Track_SelectionDesert);
    Begin(trackSelectionDesertAnim.Get());
}

void MenuManager::OpenBuggySelectionPanel() {
    Click();
    Fly(Buggy_Selection_One_Pos);
    Hide(Main_Selection);
    Reset(mainSelectionAnim.Get());
    Show(Buggy_Selection);
    Begin(buggySelectionAnim.Get());
}

void MenuManager::OpenCharacterSelectionPanel() {
    Click();
    Fly(Character_Selection_Two_Pos);
    Hide(Main_Selection);
    Reset(mainSelectionAnim.Get());
    Show(Character_Selection);
    Begin(characterSelectionAnim.Get());
}

void MenuManager::OpenWeaponSelectionPanel() {
    Click();
    Fly(Weapon_Selection_Pos);
    Hide(Main_Selection);
    Reset(mainSelectionAnim.Get());
    Show(Weapon_Selection);
    Begin(weaponSelectionAnim.Get());
}

void MenuManager::BackButtonClickSound() { GameManager::Instance().ChangeSoundState(GameManager::SoundState::BACK); }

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
    OpenMainSelectionScreen(isMultiplayerSelected);
    GameData::data().Save();
}

void MenuManager::RaceMultiplayer() {
    GlobalVariables::FORREST_SCENE_SELECTED = false;
    Constants::isMultiplayerSelected = true;
    Constants::isPrivateModeSelected = false;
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

void MenuManager::RaceMultiplayerPrivateJoin(const std::string& code) {
    // Characters, not bytes: a code typed with accents is still as long as it looks.
    size_t characters = 0;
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
    Hide(Track_Selection);
    Hide(Track_SelectionDesert);
    Show(LoadingPanel);
    StartLoading();
    GameManager::Instance().playBgMusic(false, false, GameManager::MAIN_MENU_BG);
}

void MenuManager::SelectforwardBuggy(int val) { MoveCarousel(val); }
void MenuManager::SelectbackwardBuggy(int val) { MoveCarousel(val); }

void MenuManager::MoveCarousel(int val) {
    Click();
    _buggyPos += val;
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

MenuManager::LoadTarget MenuManager::SceneToLoad(int environment, int trackNo, bool online, bool privateRoom) {
    if (online) return {privateRoom ? "PrivateMultiplayerConnectionScene" : "MultiplayerConnectionScene", false, GameData::isDay};
    const bool day = trackNo < 3;
    if (environment == core::kDesert) return {day ? "desert_01" : "desert_02night", true, day};
    return {day ? "ForestBeachEnvLoader" : "ForestBeachEnvNightNew", true, day};
}

void MenuManager::StartLoading() { StartCoroutine(LoadingRoutine()); }

Routine MenuManager::LoadingRoutine() {
    co_await wait::Seconds(kLoadingWait);
    const bool online = Constants::isMultiplayerSelected;
    if (!online) {
        // The race goes through the one race selection, which writes what the race scenes read.
        core::RaceSelection selection;
        selection.environment = GameData::selectedEnvironment == core::kDesert ? core::kDesert : core::kForest;
        selection.track = GameData::trackNo + 1;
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
    while (!async->isDone()) {
        if (Image* bar = LoadingBar.Get()) bar->SetFillAmount(async->progress());
        co_await wait::NextFrame();
    }
    if (Image* bar = LoadingBar.Get()) bar->SetFillAmount(1.0f);
}

}  // namespace Velomark
