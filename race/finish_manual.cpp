/*
 * Polls the local player's register each frame until it reports a finish, then sets the shared
 * isGameEnd flag, which closes that check and turns on the standings rebuild in later frames. The
 * finish leads by a delayed call to ShowUI, which starts the panel's coroutine, pays the place and
 * then adds the score. Start has to run first, since it copies the widget references and fixes
 * canEnd_. The register comes later, from the delayed GetRaceRegister, and until then Update finds
 * it null and waits.
 */
#include "race/finish_manual.h"

#include "core/game_data.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "platform/math/saturating.h"
#include "platform/net/network_view.h"
#include "race/finish_seams.h"
#include "race/race_manager.h"
#include "race/racer_register.h"

namespace Velomark {

using engine::Log;

namespace {
constexpr const char* kWho = "GameFinishManual";
}

// Invoke and the panel's tween reach methods by string, so a renamed method needs its name changed
// both here and at the call.
void GameFinishManual::Methods(engine::MethodTable<GameFinishManual>& m) {
    m.Add("GetRaceRegister", &GameFinishManual::GetRaceRegister);
    m.Add("ShowUI", &GameFinishManual::ShowUI);
    m.Add("StopGamePlay", &GameFinishManual::StopGamePlay);
    m.Add("ShowTutorial", &GameFinishManual::ShowTutorial);
    m.Add("EndAfterDelay", &GameFinishManual::EndAfterDelay);
}

void GameFinishManual::Start() {
    finishPointHandler = engine::FindObjectOfType<FinishPointHandler>(true);
    if (FinishPointHandler* panel = finishPointHandler.Get()) {
        PlayerPosText = panel->PlayerPosText;
        FinishPanel = panel->FinishPanel;
        posText = panel->posText;
        rewardText = panel->rewardText;
        stars = panel->stars;
        hud = panel->hud;
        scoreText = panel->scoreText;
    } else {
        Log::Warning("GameFinishManual: no FinishPointHandler in the scene; the race will not be ended here");
    }
    // Both flags are shared state that can still hold values from an earlier race. With isGameEnd
    // left true, Update would skip the finish check and ShowUI would not be scheduled.
    GlobalVariables::isGameEnd = false;
    GlobalVariables::isPause = false;
    raceManager = FindRaceManager(kWho);
    canEnd_ = finishPointHandler && raceManager;
    Invoke("GetRaceRegister", 1.5f);
}

void GameFinishManual::GetRaceRegister() { racerReg = FindPlayerRegister(raceManager.Get(), kWho); }

void GameFinishManual::Update() {
    if (!canEnd_) return;
    if (!GlobalVariables::isGameEnd) {
        const Racer_Register* reg = racerReg.Get();
        if (reg && reg->IsRacerFinished) {
            // Set first, so the finish is announced and ShowUI scheduled a single time even if the
            // register goes on reporting it.
            GlobalVariables::isGameEnd = true;
            if (Constants::isMultiplayerSelected) SendRaceEnd();
            Invoke("ShowUI", 0.2f);
        }
    }
    // The other cars drive on, so their real times replace the estimates as they finish.
    if (GlobalVariables::isGameEnd) CalculatePosition();
}

// Needs a live racerReg, which Update has just tested. A missing view or sender costs only the
// message; the local end of the race goes on.
void GameFinishManual::SendRaceEnd() {
    const Racer_Register& reg = *racerReg;
    const engine::NetworkView* view = reg.GetComponent<engine::NetworkView>();
    IRemoteCallSender* sender = RemoteCallLink::Get();
    if (!view || !sender) {
        Log::Warning(std::string("GameFinishManual: ") +
                     (view ? "no online client is linked" : "the player's car has no network view") + "; \"" +
                     kRaceEnd + "\" not sent");
        return;
    }
    const float total = reg.RacerDetail ? reg.RacerDetail->RacerTotalTime() : 0.0f;
    sender->CallOthers(*view, kRaceEnd, {reg.RacerStanding, total, reg.RacerName});
}

void GameFinishManual::ShowUI() {
    // One finish pays once, whatever asks for the end panel again.
    if (endSequenceRun_) return;
    endSequenceRun_ = true;
    // Started ahead of the register test, so the panel still comes in when the register is gone.
    StartCoroutine(EndAfterDelay());
    CalculatePosition();
    if (!racerReg) {
        Log::Warning("GameFinishManual: the player's register is gone; no place, reward or score");
        return;
    }
    ShowPlayerPosition();
    // Has to follow ShowPlayerPosition, which leaves the place's reward in coins for the score to
    // read.
    CalculateScore();
    // The coroutine waits 1 second and the panel grows for 0.7, so at 2.0 the tutorial opens over
    // a panel that is already in.
    Invoke("ShowTutorial", 2.0f);
}

void GameFinishManual::CalculatePosition() {
    Race_Manager* manager = raceManager.Get();
    if (!manager) return;
    StandingsRules rules;
    rules.removeDestroyedUnfinished = true;
    rules.matchPlayerId = true;
    // Without a record the id stays empty, no row counts as the player's, and playerPos keeps its
    // last value.
    if (const Racer_Register* reg = racerReg.Get(); reg && reg->RacerDetail) rules.playerId = reg->RacerDetail->ID();
    const StandingsTable table = CalculateStandings(manager->ListRacers, rules);
    if (table.playerRow != 0) playerPos = table.playerRow;
    ShowStandings(table, posText, OtherRows::Styled, widgets_);
}

void GameFinishManual::ShowPlayerPosition() {
    // The reward goes by the register's standing, not by playerPos, which is only a row in the
    // five-row table and may be 0.
    const int place = racerReg->RacerStanding;
    if (place >= 1 && place <= 3) {
        UnlockNextTrackMain(GameData::selectedEnvironment, RewardProperties::Instance().GetTrackSelected(),
                            GameData::trackNo);
    }
    const PlaceReward reward = RewardForPlace(FinishRewardTable::Main, place, Constants::coinsCollected);
    coins = reward.coins;
    PayPlace(reward, PlayerPosText, rewardText, stars, widgets_);
}

void GameFinishManual::CalculateScore() {
    const int gain = ScoreGain(racerReg->RacerStanding, coins, GameData::trackNo);
    GameData::Data& record = GameData::data();
    record.score = engine::SaturatingAdd(record.score, gain);
    if (engine::Text* text = widgets_.Use(scoreText, "scoreText")) text->text = "Score: " + std::to_string(gain);
    record.Save();
}

void GameFinishManual::ShowTutorial() {
    if (FinishPointHandler* panel = finishPointHandler.Get()) {
        panel->ShowTutorial();
    } else {
        widgets_.Skip("FinishPointHandler");
    }
}

engine::Routine GameFinishManual::EndAfterDelay() {
    Log::Info("EndAfterDelay");
    co_await engine::wait::Seconds(1.0f);
    BringEndPanelIn(*this, hud, PlayerPosText, FinishPanel, widgets_);
}

}  // namespace Velomark
