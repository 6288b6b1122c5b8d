#pragma once
// The finish of an online race, on the finish line: it ends the race for the local player, shows
// the place and the end panel, pays coins by place, unlocks a track, tells the other players the
// result, and stops the car while the race goes on for the others.
#include "platform/core/engine.h"
#include "race/finish_panel.h"

class PlayerRespawn;

namespace Velomark {

class Race_Manager;
class Racer_Register;
class HUD_Script;

class GameFinishManualOnline : public engine::Behaviour {
public:
    StandingsTexts posText;
    engine::Ref<engine::Text> PlayerPosText;
    engine::Ref<engine::GameObject> FinishPanel;
    engine::Ref<engine::Text> rewardText;
    StarImages stars;
    engine::Ref<engine::GameObject> hud;
    engine::Ref<Race_Manager> raceManager;
    engine::Ref<PlayerRespawn> respawner;
    engine::Ref<Racer_Register> racerReg;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void GetRaceRegister();
    void ShowUI();
    void StopGamePlay();
    void StopCar();
    engine::Routine EndAfterDelay();
    // Writes row pos (1-5); nothing calls it.
    void SetOpponentsPosition(int pos, float racerEndTime, const std::string& racerName);

    static void Methods(engine::MethodTable<GameFinishManualOnline>& m);

private:
    MissingWidgets widgets_{"GameFinishManualOnline"};
    bool ended_ = false;
};

}  // namespace Velomark

namespace Velomark {

// In the online race scene: puts the online finish handler on the race's finish line once the
// track has laid it out, since the handler hears the cars cross it there.
class OnlineFinishSetup : public engine::Behaviour {
public:
    void Start() override;
    engine::Ref<GameFinishManualOnline> handler() const { return handler_; }

private:
    engine::Ref<GameFinishManualOnline> handler_;
};

}  // namespace Velomark
