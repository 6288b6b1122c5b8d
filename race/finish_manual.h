#pragma once
// The main finish handler of a race scene: when the local player's register reports the finish,
// it ends the race for the player, keeps the standings table of the end panel current while the
// others drive on, pays the place, adds the score, saves the record and brings the panel in.
#include "platform/core/engine.h"
#include "race/finish_panel.h"

namespace Velomark {

class Race_Manager;
class Racer_Register;

class GameFinishManual : public engine::Behaviour {
public:
    engine::Ref<Race_Manager> raceManager;
    engine::Ref<Racer_Register> racerReg;
    int playerPos = 0;
    int coins = 0;
    engine::Ref<FinishPointHandler> finishPointHandler;
    engine::Ref<engine::Text> PlayerPosText;
    engine::Ref<engine::GameObject> FinishPanel;
    StandingsTexts posText;
    engine::Ref<engine::Text> rewardText;
    StarImages stars;
    engine::Ref<engine::GameObject> hud;
    engine::Ref<engine::Text> scoreText;

    void Start() override;
    void Update() override;

    void GetRaceRegister();
    void ShowUI();
    void StopGamePlay() {}
    void ShowTutorial();
    void CalculatePosition();
    void ShowPlayerPosition();
    void CalculateScore();
    engine::Routine EndAfterDelay();

    static void Methods(engine::MethodTable<GameFinishManual>& m);

private:
    MissingWidgets widgets_{"GameFinishManual"};
    bool canEnd_ = false;
    bool endSequenceRun_ = false;
    void SendRaceEnd();
};

}  // namespace Velomark
