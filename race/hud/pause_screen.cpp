/*
 * Covers the scene while it loads, then freezes, resumes or leaves the race through the global
 * time scale and the shared pause flag. Awake shows the cover and schedules DisableLoading, which
 * may start the first-race freeze and note it in tutorialFreeze_. ResumeGame reads that note to
 * choose between running time and going back to the freeze. The restart and menu methods set the
 * time scale to 1 before they ask for another scene.
 */
#include "race/hud/pause_screen.h"

#include "core/game_data.h"
#include "core/shared_state.h"
#include "core/singleton_base.h"
#include "core/sound.h"
#include "platform/prefs/prefs.h"
#include "race/hud/hud_popups.h"

namespace Velomark {

using engine::GameObject;
using engine::SceneManager;
using engine::Time;

// Awake hands the name "DisableLoading" to Invoke, so that string must stay the same in both
// places.
void DesertUIManager::Methods(engine::MethodTable<DesertUIManager>& m) {
    m.Add("DisableLoading", &DesertUIManager::DisableLoading);
    m.Add("PauseGame", &DesertUIManager::PauseGame);
    m.Add("PauseGameOnline", &DesertUIManager::PauseGameOnline);
    m.Add("ResumeGame", &DesertUIManager::ResumeGame);
    m.Add("RestartGame", &DesertUIManager::RestartGame);
    m.Add("GoToMainMenu", &DesertUIManager::GoToMainMenu);
    m.Add("GoToMainMenuScene", &DesertUIManager::GoToMainMenuScene);
    m.Add("GoToMainMenuSceneDesert", &DesertUIManager::GoToMainMenuSceneDesert);
    m.Add("QuitGame", &DesertUIManager::QuitGame);
}

void DesertUIManager::Show(const engine::Ref<GameObject>& object, bool show) {
    if (GameObject* o = object.Get()) o->SetActive(show);
}

void DesertUIManager::Awake() {
    Show(loading_screen, true);
    Invoke("DisableLoading", kLoadingSeconds);
}

void DesertUIManager::Start() { GameManager::Instance().playBgMusic(true, false, GameManager::GAMEPLAY_BG); }

// One HUD tutorial that can still reach its last page is enough, because its Next sets the time
// scale back to 1 there.
bool DesertUIManager::TutorialWillLiftFreeze() {
    for (const HudTutorial* tutorial : engine::FindObjectsOfType<HudTutorial>()) {
        if (tutorial->WillRun()) return true;
    }
    return false;
}

void DesertUIManager::DisableLoading() {
    Show(loading_screen, false);
    if (engine::Prefs::GetInt(GameData::TUTORIALKEY, 1) != 1) return;
    // Frozen time comes back only through the tutorial's last page. Online the race goes on
    // for the others whatever this device does, and without a tutorial on screen nothing
    // would ever let time run again.
    if (Constants::isMultiplayerSelected) {
        log_.Info("online", "first race online: no tutorial freeze");
        return;
    }
    if (!TutorialWillLiftFreeze()) {
        log_.Info("no-tutorial", "the first-run tutorial runs, but no HUD tutorial is showing; the race is not frozen");
        return;
    }
    Time::SetTimeScale(0.0f);
    // Remembered because a pause also sets the scale to 0, and ResumeGame could not tell the two
    // apart from the scale alone.
    tutorialFreeze_ = true;
}

void DesertUIManager::PauseGame() {
    // A second press, or one after the race has ended, changes nothing.
    if (GlobalVariables::isPause || GlobalVariables::isGameEnd) return;
    Show(Pause_Screen, true);
    Time::SetTimeScale(0.0f);
    GlobalVariables::isPause = true;
    const bool online = Constants::isMultiplayerSelected;
    Show(multiplayerPause, online);
    Show(singlePlayerPause, !online);
}

// Shows the screen without touching the time scale or the pause flag, so the race keeps its pace
// behind it.
void DesertUIManager::PauseGameOnline() { Show(Pause_Screen, true); }

void DesertUIManager::ResumeGame() {
    Show(Pause_Screen, false);
    GlobalVariables::isPause = false;
    // A pause during the first-race freeze goes back to the freeze: the race would otherwise run
    // under the tutorial's pages, which only their last page takes away.
    if (tutorialFreeze_ && TutorialWillLiftFreeze()) {
        log_.Info("resume-to-tutorial", "resumed during the first-race tutorial; the race waits for its last page");
        Time::SetTimeScale(0.0f);
        return;
    }
    tutorialFreeze_ = false;
    Time::SetTimeScale(1.0f);
}

void DesertUIManager::RestartGame() {
    Time::SetTimeScale(1.0f);
    // The flag is static and PauseGame returns early while it is set, so a restarted race could
    // not be paused if it stayed true.
    GlobalVariables::isPause = false;
    if (Constants::isMultiplayerSelected) {
        SceneManager::LoadScene(Constants::isPrivateModeSelected ? kPrivateLobby : kPublicLobby);
        return;
    }
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}

void DesertUIManager::GoToMainMenu() {
    Time::SetTimeScale(1.0f);
    SceneManager::LoadScene(kMainMenu);
}

void DesertUIManager::GoToMainMenuScene() {
    Time::SetTimeScale(1.0f);
    Show(loading_screen, true);
    if (DontDestroy* keeper = engine::FindObjectOfType<DontDestroy>(true)) engine::Destroy(keeper->gameObject());
    // Null when nothing has been linked; the scene change below goes ahead either way.
    IRaceExits* exits = RaceExitsLink::Get();
    if (Constants::isMultiplayerSelected) {
        if (exits) {
            exits->DisconnectOnline();
        } else {
            log_.Warning("no-exits-online", "no online client linked; nothing to disconnect");
        }
    }
    if (exits) {
        exits->ReleaseUnusedResources();
    } else {
        log_.Info("no-exits", "no resource store linked; unused resources stay loaded");
    }
    SceneManager::LoadScene(kMainMenuScene);
}

void DesertUIManager::GoToMainMenuSceneDesert() {
    Time::SetTimeScale(1.0f);
    Show(loading_screen, true);
    SceneManager::LoadScene(kMainMenuScene);
}

void DesertUIManager::QuitGame() {
    if (IRaceExits* exits = RaceExitsLink::Get()) {
        exits->QuitApplication();
    } else {
        log_.Warning("no-quit", "no application linked; quitting is not possible here");
    }
}

}  // namespace Velomark
