#pragma once
// The race manager's user interface on "_RaceManager": turns the countdown into the start texts
// and brings in the power-up panel after the start. It draws no windows of its own; the window
// flags only record what the race manager asked for.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "race/hud/hud_widgets.h"
#include "race/kit_interfaces.h"
#include "race/racer_detail.h"

namespace Velomark {

class Race_Manager;

enum class eCountdownWindowStyle { Character, Images };

class Race_UI : public engine::Behaviour, public Interfaces::IQTXUI {
public:
    static inline const std::string kReady = "Ready!";
    static inline const std::string kGo = "GO!";
    static inline const std::string kOnlineGo = "GO!!";
    // Game seconds from "GO!" until the text goes, and then until the power-up panel comes.
    static constexpr float kHideCountdownAfter = 2.0f;
    static constexpr float kShowPowerUpsAfter = 1.0f;
    static constexpr float kImageCountdownHideAfter = 1.0f;

    engine::Ref<engine::Text> countdownText;
    // The power-up button panel; hidden until after the start.
    engine::Ref<engine::GameObject> powerups;
    float currentCount = 0.0f;
    eCountdownWindowStyle CountdownWindowStyle = eCountdownWindowStyle::Character;

    bool ShowCharacterCountdownWindow = false;
    bool ShowImageCountdownWindow = false;
    bool ShowWrongWay = false;
    bool ShowTimeWindow = true;
    bool ShowPlacementWindow = true;
    bool ShowResults = false;
    bool ShowCheckpointTimerWindow = false;

    engine::Ref<Race_Manager> _RaceManager;
    RacerList racers;

    // ---- IQTXUI ----
    bool ShowCountdownWindow() const override { return ShowCharacterCountdownWindow; }
    void SetShowCountdownWindow(bool value) override;
    bool ShowWrongWayWindow() const override { return ShowWrongWay; }
    void SetShowWrongWayWindow(bool value) override { ShowWrongWay = value; }
    float CurrentCount() const override { return currentCount; }
    void SetCurrentCount(float value) override { currentCount = value; }
    void ShowResultsWindow() override;
    void RaceFinished(const std::string& raceType) override;
    void PlayerCheckPointPassed(CheckPointItem&) override {}

    // The online start gate's two texts.
    void SetMultiplayerReadyText();
    void SetMulitplayerCounterText();
    // Bound to a button: back to the menu with time running.
    void LoadMainMenu();

    void Awake() override;
    void Update() override;
    engine::Routine HideCountdown();
    void HideImageCountdown() { ShowImageCountdownWindow = false; }

    static void Methods(engine::MethodTable<Race_UI>& m);

private:
    void StartHiding();
    bool hideStarted_ = false;
    engine::LogOnce log_{"Race_UI"};
};

}  // namespace Velomark
