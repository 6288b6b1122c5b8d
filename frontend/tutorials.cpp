/*
 * Shows the menu's first-run hints by switching objects on and off and reordering them among their
 * siblings. Each component reads the shared tutorial flag when its screen is enabled. Progress
 * within a sequence is held partly in Prefs, which outlasts the scene, and partly in the member i,
 * which starts again at 0 with a new component.
 */
#include "frontend/tutorials.h"

#include <limits>

#include "platform/prefs/prefs.h"

namespace Velomark {

using engine::GameObject;
using engine::Prefs;
using engine::Ref;

namespace {

void Show(const Ref<GameObject>& object, bool show) {
    if (GameObject* o = object.Get()) o->SetActive(show);
}

void ShowAt(const Ref<GameObject>& object, int siblingIndex) {
    if (GameObject* o = object.Get()) {
        o->SetActive(true);
        o->transform().SetSiblingIndex(siblingIndex);
    }
}

void Place(const Ref<GameObject>& object, int siblingIndex) {
    if (GameObject* o = object.Get()) o->transform().SetSiblingIndex(siblingIndex);
}

}  // namespace

// A missing key counts as 1, so the tutorial runs on a first launch.
bool TutorialKeys::Running() { return Prefs::GetInt(kTutorial, 1) == 1; }

void MainMenuTutorial::OnEnable() {
    Show(a1, false);
    Show(a3, false);
    if (!TutorialKeys::Running()) return;
    if (Prefs::GetInt(TutorialKeys::kMainKey, 1) == 1) {
        // Cleared as the first hint is shown, so the next opening moves on to the second hint.
        Prefs::SetInt(TutorialKeys::kMainKey, 0);
        ShowAt(bg1, 30);
        ShowAt(btn1, 31);
        ShowAt(hand1, 32);
        return;
    }
    // Reached from the third opening on when all happen in one scene: the first clears the key,
    // the second sets i to 1, and this one closes the tutorial.
    if (i != 0) {
        Show(bg2, false);
        Show(hand2, false);
        ShowAt(a1, 30);
        ShowAt(a2, 31);
        ShowAt(a3, 32);
        Prefs::SetInt(TutorialKeys::kTutorial, 0);
        return;
    }
    ShowAt(bg2, 30);
    ShowAt(btn2, 31);
    ShowAt(hand2, 32);
    i = 1;
}

void SelectionTutorial::OnEnable() {
    // All groups are hidden first, so the hint from the previous opening does not stay beside the
    // new one.
    for (const auto* o : {&buggyBG, &characterBG, &nextBG, &buggyHand, &characterHand, &nextHand}) Show(*o, false);
    if (!TutorialKeys::Running()) return;
    const Ref<GameObject>* groups[3][3] = {
        {&buggyBG, &buggyHand, &buggyBtn},
        {&characterBG, &characterHand, &characterBtn},
        {&nextBG, &nextHand, &nextBtn},
    };
    // i counts the openings during the tutorial: 0, 1 and 2 pick a group, and from the fourth
    // opening on none is shown.
    if (i >= 0 && i < 3) {
        const auto& [bg, hand, btn] = groups[i];
        Show(*bg, true);
        Show(*hand, true);
        if (GameObject* b = btn->Get()) {
            // Moved before the shading, whose place is worked out from the button's new index:
            // among ten siblings the button ends at 9 and the shading at 8.
            b->transform().SetSiblingIndex(std::numeric_limits<int>::max());  // the last sibling
            // Taken out first and put back in front of the button: just below it.
            Place(*bg, b->transform().GetSiblingIndex() - 1);
        }
    }
    ++i;
}

void UnlockBackTutorial::OnEnable() {
    isTutorial = TutorialKeys::Running();
    if (!isTutorial) {
        for (const auto* o : {&unlockBG, &unlockHand, &backBG, &backHand}) Show(*o, false);
        return;
    }
    Show(unlockBG, true);
    Show(unlockHand, true);
    Show(backBG, false);
    Show(backHand, false);
    // The shading at 19 covers the back button at 18, while the unlock button at 20 and the hand
    // at 21 stay above it.
    Place(backBtn, 18);
    Place(unlockBG, 19);
    Place(unlocbtn, 20);
    Place(unlockHand, 21);
    // Called last, once the hint is set up; CharacterSelectionTutorial uses it to write its price
    // label.
    OnTutorialOpening();
}

void UnlockBackTutorial::OnUnlockPress() {
    if (!isTutorial) return;
    Show(unlockBG, false);
    Show(unlockHand, false);
    Show(backBG, true);
    Show(backHand, true);
    // The back button now goes above the shading, at 20 over 19, with the hand on top.
    Place(backBG, 19);
    Place(backBtn, 20);
    Place(backHand, 21);
}

void UnlockBackTutorial::OnBackPress() {
    if (!isTutorial) return;
    for (const auto* o : {&unlockBG, &unlockHand, &backBG, &backHand}) Show(*o, false);
}

void CharacterSelectionTutorial::OnTutorialOpening() {
    // Changes only the label's text.
    if (engine::Text* t = text.Get()) t->text = kTutorialPrice;
}

void TutorialPanel::OnEnable() {
    const bool running = TutorialKeys::Running();
    for (const auto& o : objects) Show(o, running);
}

void SettingsTutorial::OnEnable() { isTutorial = TutorialKeys::Running(); }

}  // namespace Velomark
