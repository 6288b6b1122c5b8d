#pragma once
// Builds the race scene's HUD, race audio and pause screen in one call, so a race scene only
// says where they go:
//
//   <race manager object>   gains HUD_Script, Race_UI and Race_Audio (generated clips)
//   <parent>
//     RaceHud               canvas: PlayerPlace, TotalPlace, CurrentLap, TotalLap, PauseButton,
//                           ProgressBar, OpponentProgress1..N, WrongWayText, CountdownText,
//                           GeneralMessage, CoinPopup (coinhud, with CoinText), HudTutorial
//                           (Black, Blank, Page1..3, NextButton)
//     RaceScreens           canvas above it, with DesertUIManager: PauseScreen (SinglePlayerPause
//                           with Resume, Restart, MainMenu; MultiplayerPause with Resume,
//                           MainMenu) and LoadingScreen
//
// The sliders' handles are their "HandleArea/Handle" children. The input button "Mute" (key M)
// is defined for the race audio.
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace Velomark {

class HUD_Script;
class Race_UI;
class Race_Audio;
class DesertUIManager;
class HudTutorial;
class coinhud;

// The floating avatar marker over an opponent's car: a quad, its renderer and CarAvatar.
inline constexpr const char* kCarPointerTemplate = "RaceHud/CarPointer";
void RegisterRaceHudTemplates();

struct RaceHudOptions {
    // Sliders for opponents: 7 serve the largest race (8 racers online).
    int opponentSlots = 7;
    bool audio = true;
    bool tutorial = true;
    // The trap buttons' panel, brought in 3 s after "GO!"; none yet.
    engine::Ref<engine::GameObject> powerUpPanel;
    // Empty: generated ones (8 stand-by avatars in distinct colours, and the player's).
    std::vector<std::shared_ptr<const engine::Sprite>> dummyAvatars;
    std::shared_ptr<const engine::Sprite> carAvatar;
    // The pause button's picture; without one the button reads "II".
    std::shared_ptr<const engine::Sprite> pauseIcon;
};

struct RaceHud {
    engine::Ref<HUD_Script> hud;
    engine::Ref<Race_UI> ui;
    engine::Ref<Race_Audio> audio;
    engine::Ref<DesertUIManager> screens;
    engine::Ref<HudTutorial> tutorial;
    engine::Ref<coinhud> coins;
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::GameObject> screensCanvas;
};

RaceHud BuildRaceHud(engine::GameObject& raceManagerObject, engine::GameObject& parent,
                     const RaceHudOptions& options = {});

// The generated avatars: eight stand-by ones and the player's.
std::vector<std::shared_ptr<const engine::Sprite>> GeneratedDummyAvatars();
std::shared_ptr<const engine::Sprite> GeneratedCarAvatar();

}  // namespace Velomark
