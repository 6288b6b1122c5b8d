/*
 * A crossing of the trigger only schedules a check 0.2 seconds later. If the player's register
 * reports the race finished by then, the check marks the game as ended, starts the delayed entry
 * of the panel, and works out the table and the pay. The register is looked up 1.5 seconds after
 * the start, and ShowUI turns crossings away while it is empty.
 */
#include "race/finish_desert.h"

#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "platform/physics/physics.h"
#include "race/race_manager.h"
#include "race/racer_register.h"

namespace Velomark {

namespace {
constexpr const char* kWho = "gameFinishDesert";
}

// Invoke asks for methods by these names, so a rename has to be made in both places.
void gameFinishDesert::Methods(engine::MethodTable<gameFinishDesert>& m) {
    m.Add("GetRaceRegister", &gameFinishDesert::GetRaceRegister);
    m.Add("ShowUI", &gameFinishDesert::ShowUI);
    m.Add("StopGamePlay", &gameFinishDesert::StopGamePlay);
    m.Add("EndAfterDelay", &gameFinishDesert::EndAfterDelay);
}

void gameFinishDesert::Start() {
    GlobalVariables::isGameEnd = false;
    GlobalVariables::isPause = false;
    raceManager = FindRaceManager(kWho);
    HideEndPanel(EndPanel);
    Invoke("GetRaceRegister", 1.5f);
}

void gameFinishDesert::GetRaceRegister() { racerReg = FindPlayerRegister(raceManager.Get(), kWho); }

void gameFinishDesert::OnTriggerEnter(engine::Collider& other) {
    // Every collider of the player's car crosses the line; ShowUI lets only the first through.
    if (!endSequenceRun_ && other.CompareTag("Player")) Invoke("ShowUI", 0.2f);
}

void gameFinishDesert::ShowUI() {
    if (endSequenceRun_) return;
    // An earlier lap's crossing changes nothing.
    const Racer_Register* reg = racerReg.Get();
    if (!reg || !reg->IsRacerFinished) return;
    // This is set before the work below, so checks already scheduled by other colliders return at
    // the top and pay nothing.
    endSequenceRun_ = true;
    GlobalVariables::isGameEnd = true;
    StartCoroutine(EndAfterDelay());
    // The order matters: ShowPlayerPosition pays by playerPos, which CalculatePosition fills in.
    CalculatePosition();
    ShowPlayerPosition();
}

void gameFinishDesert::StopGamePlay() { engine::Time::SetTimeScale(0.0f); }

void gameFinishDesert::CalculatePosition() {
    Race_Manager* manager = raceManager.Get();
    if (!manager) {
        widgets_.Skip("race manager for the standings");
        return;
    }
    const StandingsTable table = CalculateStandings(manager->ListRacers, StandingsRules{});
    playerPos = table.playerRow;
    ShowStandings(table, posText, OtherRows::AsInScene, widgets_);
}

void gameFinishDesert::ShowPlayerPosition() {
    const int place = playerPos;
    // A playerPos of 0, as it stays without a race manager, unlocks nothing, and neither does 4 or
    // more.
    if (place >= 1 && place <= 3) UnlockNextTrackDesert(RewardProperties::Instance().GetDesertTrackSelected());
    PayPlace(RewardForPlace(FinishRewardTable::Desert, place, Constants::coinsCollected), PlayerPosText, rewardText,
             stars, widgets_);
}

engine::Routine gameFinishDesert::EndAfterDelay() {
    co_await engine::wait::Seconds(1.0f);
    BringEndPanelIn(*this, hud, PlayerPosText, EndPanel, widgets_);
}

}  // namespace Velomark
