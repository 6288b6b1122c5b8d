#pragma once
// The HUD's overlays: the coin pick-up popup that rises and counts pick-ups, and the first-race
// HUD tutorial whose last page lets time run again.
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace Velomark {

class coinhud : public engine::Behaviour {
public:
    static constexpr float kRiseSpeed = 250.0f;  // units per second of game time
    static constexpr float kHideAbove = 350.0f;  // local height

    engine::Ref<engine::Text> coinText;
    // Pick-ups counted by the popup now showing.
    int i = 0;

    // Called by the track's coins.
    void StartAnim();
    void Update() override;

    static void Methods(engine::MethodTable<coinhud>& m) { m.Add("StartAnim", &coinhud::StartAnim); }
};

// The race's first-run hints. They show while the game's tutorial runs (the "tutorial" key is 1)
// and, once their last page has been tapped, stay done on this record (kDoneKey 0), though the
// menu's tutorial, which alone ends the game's tutorial, may still be under way.
class HudTutorial : public engine::Behaviour {
public:
    static constexpr const char* kDoneKey = "hudtutorial";

    // The pages, in order.
    std::vector<engine::Ref<engine::GameObject>> msgs;
    engine::Ref<engine::GameObject> nextBtn;
    engine::Ref<engine::GameObject> blank;
    engine::Ref<engine::GameObject> black;
    int i = 0;
    bool isTutorial = false;

    void OnEnable() override;
    // Bound to the next button.
    void Next();
    // True while the tutorial is on screen and a press of its next button will, in the end, let
    // time run again: the pause screen freezes the race only then.
    bool WillRun() const;

    static void Methods(engine::MethodTable<HudTutorial>& m) { m.Add("Next", &HudTutorial::Next); }

private:
    void ShowPage(int page, bool show);
    bool finished_ = false;
};

}  // namespace Velomark
