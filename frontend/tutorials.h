#pragma once
// The first-run hints of the menu: a dark shading over the screen, the one button to press
// lifted above it, and a pointing hand beside it. One flag, "tutorial", runs them for the whole
// game (the race's own first-race hints read it too); only the main menu's closing hint ends it.
// Lifting an object means moving it among its siblings: a later sibling is drawn above.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace Velomark {

struct TutorialKeys {
    static constexpr const char* kTutorial = "tutorial";  // 1 while the tutorial runs
    static constexpr const char* kMainKey = "mainkey";    // 1 until the main menu's first hint
    static bool Running();
};

class MainMenuTutorial : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> bg1, btn1, hand1;
    engine::Ref<engine::GameObject> bg2, btn2, hand2;
    // The closing hint.
    engine::Ref<engine::GameObject> a1, a2, a3;
    // Steps shown in this menu scene.
    int i = 0;

    void OnEnable() override;
};

// The main selection screen points in turn at the garage, the driver screen and the next button.
class SelectionTutorial : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> buggyBG, characterBG, nextBG;
    engine::Ref<engine::GameObject> buggyHand, characterHand, nextHand;
    engine::Ref<engine::GameObject> buggyBtn, characterBtn, nextBtn;
    int i = 0;

    void OnEnable() override;
};

// A screen with an unlock (buy) button and a back button: the hint points at unlocking first,
// then at the way back.
class UnlockBackTutorial : public engine::Behaviour {
public:
    bool isTutorial = false;
    engine::Ref<engine::GameObject> unlockBG, unlockHand, backBG, backHand;
    engine::Ref<engine::GameObject> unlocbtn, backBtn;

    void OnEnable() override;
    void OnUnlockPress();
    void OnBackPress();

    static void Methods(engine::MethodTable<UnlockBackTutorial>& m) {
        m.Add("OnUnlockPress", &UnlockBackTutorial::OnUnlockPress);
        m.Add("OnBackPress", &UnlockBackTutorial::OnBackPress);
    }

protected:
    // What the screen adds when it opens during the tutorial.
    virtual void OnTutorialOpening() {}
};

class BuggySelectionTutorial : public UnlockBackTutorial {
public:
    static void Methods(engine::MethodTable<BuggySelectionTutorial>& m) { m.Inherit<UnlockBackTutorial>(); }
};

class CharacterSelectionTutorial : public UnlockBackTutorial {
public:
    static inline const std::string kTutorialPrice = "100";
    // The driver screen's price label.
    engine::Ref<engine::Text> text;
    static void Methods(engine::MethodTable<CharacterSelectionTutorial>& m) { m.Inherit<UnlockBackTutorial>(); }

protected:
    void OnTutorialOpening() override;
};

class TrackSelectionTutorial : public UnlockBackTutorial {
public:
    static void Methods(engine::MethodTable<TrackSelectionTutorial>& m) { m.Inherit<UnlockBackTutorial>(); }
};

// Shows its objects while the tutorial runs, and hides them otherwise.
class TutorialPanel : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> objects;
    void OnEnable() override;
};

// Reads the flag when the settings open and changes nothing.
class SettingsTutorial : public engine::Behaviour {
public:
    bool isTutorial = false;
    void OnEnable() override;
};

}  // namespace Velomark
