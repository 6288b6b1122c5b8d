#pragma once
// The desert scenes' finish handler, an older twin of the main one with its own widgets: it sits
// on the finish line, and when the player's car crosses it at the end of the race it ends the race
// for the player, pays by the player's row of the standings table, unlocks the next of the first
// three desert tracks, and freezes the game once the end panel is in. It adds no score and leaves
// the record for the next save.
#include "platform/core/engine.h"
#include "race/finish_panel.h"

namespace engine {
class Collider;
}

namespace Velomark {

class gameFinishDesert : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> EndPanel;
    StandingsTexts posText;
    engine::Ref<engine::Text> PlayerPosText;
    engine::Ref<engine::Text> rewardText;
    StarImages stars;
    engine::Ref<engine::GameObject> hud;
    engine::Ref<Race_Manager> raceManager;
    engine::Ref<Racer_Register> racerReg;
    int playerPos = 0;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void GetRaceRegister();
    void ShowUI();
    void StopGamePlay();
    void CalculatePosition();
    void ShowPlayerPosition();
    engine::Routine EndAfterDelay();

    static void Methods(engine::MethodTable<gameFinishDesert>& m);

private:
    MissingWidgets widgets_{"gameFinishDesert"};
    bool endSequenceRun_ = false;
};

}  // namespace Velomark
