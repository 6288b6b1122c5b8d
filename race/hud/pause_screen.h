#pragma once
// The race scene's screen manager for everything that stops or leaves the race: the loading
// cover of the first second, the freeze for the first-race tutorial, pause and resume, restart,
// the ways back to the menu and quitting. Its operations are bound to the buttons of the pause
// screen and of the end panel.
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "race/hud/hud_widgets.h"

namespace Velomark {

// What leaving a race needs from outside the engine core: the online client, the resource
// store and the application. Each is optional; without one the step is skipped and logged.
class IRaceExits {
public:
    virtual ~IRaceExits() = default;
    virtual void DisconnectOnline() = 0;
    // Frees loaded resources nothing refers to any more.
    virtual void ReleaseUnusedResources() = 0;
    virtual void QuitApplication() = 0;
};

class RaceExitsLink {
public:
    static void Set(std::shared_ptr<IRaceExits> exits) { exits_ = std::move(exits); }
    static IRaceExits* Get() { return exits_.get(); }
    static void ResetForTests() { exits_.reset(); }

private:
    static inline std::shared_ptr<IRaceExits> exits_;
};

class DesertUIManager : public engine::Behaviour {
public:
    static inline const std::string kMainMenu = "MainMenu";
    static inline const std::string kMainMenuScene = "MainMenuScene";
    static inline const std::string kPrivateLobby = "PrivateMultiplayerConnectionScene";
    static inline const std::string kPublicLobby = "MultiplayerConnectionScene";
    static constexpr float kLoadingSeconds = 1.0f;

    engine::Ref<engine::GameObject> Pause_Screen;
    engine::Ref<engine::GameObject> loading_screen;
    // The coin pick-up popup the track's coins drive.
    engine::Ref<engine::GameObject> coinImage;
    engine::Ref<engine::GameObject> multiplayerPause;
    engine::Ref<engine::GameObject> singlePlayerPause;

    void Awake() override;
    void Start() override;

    void DisableLoading();
    void PauseGame();
    void PauseGameOnline();
    void ResumeGame();
    void RestartGame();
    void GoToMainMenu();
    void GoToMainMenuScene();
    void GoToMainMenuSceneDesert();
    void QuitGame();

    static void Methods(engine::MethodTable<DesertUIManager>& m);

private:
    static void Show(const engine::Ref<engine::GameObject>& object, bool show);
    static bool TutorialWillLiftFreeze();
    engine::LogOnce log_{"DesertUIManager"};
    // The first-race freeze began and the tutorial has not lifted it yet, as far as we know.
    bool tutorialFreeze_ = false;
};

}  // namespace Velomark
