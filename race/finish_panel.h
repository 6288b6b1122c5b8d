#pragma once
// The end panel of a race scene and what both finish handlers do to its widgets: the standings
// rows, the place label, the reward text, the stars and the panel's entrance. A widget the scene
// left out is skipped with one warning per field, so a half-built panel never stops the finish.
#include <array>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "race/finish_rewards.h"
#include "race/finish_standings.h"

namespace Velomark {

class Race_Manager;
class Racer_Register;

using StandingsTexts = std::array<engine::Ref<engine::Text>, kStandingsRows>;
using StarImages = std::vector<engine::Ref<engine::Image>>;

// Holds the main handler's end-panel widgets, set in the scene.
class FinishPointHandler : public engine::Behaviour {
public:
    engine::Ref<engine::Text> PlayerPosText;
    engine::Ref<engine::GameObject> FinishPanel;
    StandingsTexts posText;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Text> scoreText;
    StarImages stars;
    engine::Ref<engine::GameObject> hud;
    engine::Ref<engine::GameObject> restartBtn;
    engine::Ref<engine::GameObject> black;
    engine::Ref<engine::GameObject> msg;

    void Start() override;
    // The end-panel tutorial, while the first-run tutorials are still to be shown.
    void ShowTutorial();

    static void Methods(engine::MethodTable<FinishPointHandler>& m);
};

// Names each missing widget once per owner, so handlers that rebuild every frame do not flood
// the log.
class MissingWidgets {
public:
    explicit MissingWidgets(std::string owner) : log_(std::move(owner)) {}
    template <class T>
    T* Use(const engine::Ref<T>& widget, const std::string& field) {
        if (T* live = widget.Get()) return live;
        Skip(field);
        return nullptr;
    }
    void Skip(const std::string& field);

private:
    engine::LogOnce log_;
};

enum class OtherRows {
    Styled,      // white, size 26, shown
    AsInScene,   // only the text changes
};

void ShowStandings(const StandingsTable& table, const StandingsTexts& rows, OtherRows others, MissingWidgets& widgets);

// Shows the place label, the reward text and the earned stars, and credits the coins.
void PayPlace(const PlaceReward& reward, const engine::Ref<engine::Text>& placeLabel,
              const engine::Ref<engine::Text>& rewardText, const StarImages& stars, MissingWidgets& widgets);

// Hides the panel at scale 0 until the race ends.
void HideEndPanel(const engine::Ref<engine::GameObject>& panel);

// After the one-second pause of the end routine: hides the HUD and the place label and scales
// the panel in, calling "StopGamePlay" on the owner's object once it is in.
void BringEndPanelIn(engine::Behaviour& owner, const engine::Ref<engine::GameObject>& hud,
                     const engine::Ref<engine::Text>& placeLabel, const engine::Ref<engine::GameObject>& panel,
                     MissingWidgets& widgets);

// The register of the local player's car: the one the player hub names, else the car the race
// manager made for the player. Null, with a warning naming `who`, when there is none.
Racer_Register* FindPlayerRegister(const Race_Manager* manager, const std::string& who);

// The scene's race manager on "_RaceManager"; null, with a warning naming `who`, when missing.
Race_Manager* FindRaceManager(const std::string& who);

inline constexpr const char* kStopGamePlay = "StopGamePlay";
inline constexpr float kEndPanelScaleSeconds = 0.7f;

}  // namespace Velomark
