#pragma once
// Small pieces the menu scene's buttons and labels bind to.
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace Velomark {

// Shows the save record's coin balance on its object's Text, as it is now.
class CoinsLabel : public engine::Behaviour {
public:
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
    int shown_ = -1;
};

// The environment screen's next button: on to the track screen of the environment chosen last.
class EnvironmentNext : public engine::Behaviour {
public:
    void Next();
    static void Methods(engine::MethodTable<EnvironmentNext>& m) { m.Add("Next", &EnvironmentNext::Next); }
};

// Back to the main selection screen in the mode already chosen.
class BackToMainSelection : public engine::Behaviour {
public:
    void Back();
    static void Methods(engine::MethodTable<BackToMainSelection>& m) { m.Add("Back", &BackToMainSelection::Back); }
};

// Switches its object off: the close button of a hint.
class HideOnPress : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;
    void Hide() {
        if (engine::GameObject* t = target.Get()) t->SetActive(false);
    }
    static void Methods(engine::MethodTable<HideOnPress>& m) { m.Add("Hide", &HideOnPress::Hide); }
};

}  // namespace Velomark
