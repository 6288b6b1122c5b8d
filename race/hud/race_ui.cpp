/*
 * Two routes lead to the start text. Offline, Update turns currentCount into a text every frame;
 * online, Update returns at once and the two multiplayer setters write the text instead. Both
 * routes meet in StartHiding, which starts the HideCountdown coroutine that removes the text and
 * then shows the power-up panel.
 */
#include "race/hud/race_ui.h"

#include "core/game_data.h"
#include "core/shared_state.h"
#include "platform/prefs/prefs.h"
#include "race/race_manager.h"

namespace Velomark {

void Race_UI::Methods(engine::MethodTable<Race_UI>& m) {
    m.Add("SetMultiplayerReadyText", &Race_UI::SetMultiplayerReadyText);
    m.Add("SetMulitplayerCounterText", &Race_UI::SetMulitplayerCounterText);
    m.Add("LoadMainMenu", &Race_UI::LoadMainMenu);
    m.Add("HideCountdown", &Race_UI::HideCountdown);
    m.Add("HideImageCountdown", &Race_UI::HideImageCountdown);
}

void Race_UI::Awake() {
    _RaceManager = GetComponent<Race_Manager>();
    if (!_RaceManager) log_.Warning("no-manager", "no Race_Manager on " + name() + "; the countdown text stays as it is");
}

void Race_UI::SetShowCountdownWindow(bool value) {
    if (CountdownWindowStyle == eCountdownWindowStyle::Character) {
        ShowCharacterCountdownWindow = value;
    } else if (value) {
        ShowImageCountdownWindow = true;
    } else {
        // Hiding is delayed so the last image stays up for another second; showing takes effect at
        // once.
        Invoke("HideImageCountdown", kImageCountdownHideAfter);
    }
}

void Race_UI::ShowResultsWindow() {
    ShowTimeWindow = false;
    ShowPlacementWindow = false;
    ShowCheckpointTimerWindow = false;
    ShowResults = true;
}

void Race_UI::RaceFinished(const std::string&) { ShowResultsWindow(); }

void Race_UI::Update() {
    if (Constants::isMultiplayerSelected) return;
    const Race_Manager* manager = _RaceManager.Get();
    engine::Text* text = countdownText.Get();
    if (!manager || !text) return;
    // The list is copied again only when the number of racers differs, not on every frame.
    if (racers.size() != manager->RegisteredRacers().size()) racers = manager->RegisteredRacers();

    std::string shown = WholeNumberText(currentCount).value_or("");
    // With TimerCountdownFrom at 4, counts of 3 and above take this branch, while 2 and 1 keep
    // their number text.
    if (currentCount >= static_cast<float>(manager->TimerCountdownFrom - 1)) {
        // On the first race the tutorial covers the screen; the early counts stay blank.
        shown = engine::Prefs::GetInt(GameData::TUTORIALKEY, 1) == 1 ? "" : kReady;
    }
    if (shown == "0") {
        shown = kGo;
        StartHiding();
    }
    text->text = shown;
}

void Race_UI::SetMultiplayerReadyText() {
    if (engine::Text* text = countdownText.Get()) text->text = kReady;
}

void Race_UI::SetMulitplayerCounterText() {
    if (engine::Text* text = countdownText.Get()) text->text = kOnlineGo;
    StartHiding();
}

void Race_UI::StartHiding() {
    // Update can reach this on every frame while the count reads zero, so the flag lets a single
    // coroutine start. It is not reset here, so the hiding runs once per component.
    if (hideStarted_) return;
    hideStarted_ = true;
    StartCoroutine(HideCountdown());
}

engine::Routine Race_UI::HideCountdown() {
    co_await engine::wait::Seconds(kHideCountdownAfter);
    // The reference is read again after the wait, because the text may have been destroyed
    // meanwhile.
    if (engine::Text* text = countdownText.Get()) text->SetEnabled(false);
    // This wait adds to the first one, so the panel comes 2 + 1 = 3 game seconds after the start
    // text.
    co_await engine::wait::Seconds(kShowPowerUpsAfter);
    if (engine::GameObject* panel = powerups.Get()) {
        panel->SetActive(true);
    } else {
        log_.Info("no-powerups", "no power-up panel to bring in");
    }
}

void Race_UI::LoadMainMenu() {
    engine::Time::SetTimeScale(1.0f);
    engine::SceneManager::LoadScene("MainMenu");
}

}  // namespace Velomark
