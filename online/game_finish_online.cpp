/*
 * Ends an online race for the local player. A car on the line triggers ShowUI after a short delay,
 * which fills the player's standings row, sends the result to the others, unlocks a track, pays
 * the reward and starts the coroutine that brings in the end panel. SetOpponentsPosition writes
 * the other racers' rows in the same format. All of this depends on the register that
 * GetRaceRegister finds 1.5 s after Start. OnlineFinishSetup puts the handler on the finish line.
 */
#include "online/game_finish_online.h"

#include "cars/ai/respawn.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"
#include "online/vehicle_syncing.h"
#include "platform/physics/physics.h"
#include "race/finish_rewards.h"
#include "race/finish_seams.h"
#include "race/race_manager.h"
#include "race/racer_register.h"

namespace Velomark {

using engine::Log;

namespace {
constexpr const char* kWho = "GameFinishManualOnline";
constexpr int kTracks = 6;
}  // namespace

// Invoke uses these names as strings, so an entry and its Invoke call must keep the same spelling.
void GameFinishManualOnline::Methods(engine::MethodTable<GameFinishManualOnline>& m) {
    m.Add("GetRaceRegister", &GameFinishManualOnline::GetRaceRegister);
    m.Add("ShowUI", &GameFinishManualOnline::ShowUI);
    m.Add("StopGamePlay", &GameFinishManualOnline::StopGamePlay);
    m.Add("StopCar", &GameFinishManualOnline::StopCar);
}

void GameFinishManualOnline::Start() {
    // These flags are static and keep their values from the previous race until they are reset
    // here.
    GlobalVariables::isGameEnd = false;
    GlobalVariables::isPause = false;
    // The scene keeps the end panel's widgets on its FinishPointHandler; fields set here win.
    if (const FinishPointHandler* panel = engine::FindObjectOfType<FinishPointHandler>(true)) {
        if (!PlayerPosText) PlayerPosText = panel->PlayerPosText;
        if (!FinishPanel) FinishPanel = panel->FinishPanel;
        if (!rewardText) rewardText = panel->rewardText;
        if (stars.empty()) stars = panel->stars;
        if (!hud) hud = panel->hud;
        // Filled row by row, so a partly set array keeps its own rows. The stars are taken over
        // only as a whole list.
        for (size_t i = 0; i < posText.size(); ++i) {
            if (!posText[i]) posText[i] = panel->posText[i];
        }
    }
    raceManager = FindRaceManager(kWho);
    if (Race_Manager* manager = raceManager.Get()) respawner = manager->gameObject().GetComponent<PlayerRespawn>();
    // Until this has run racerReg is empty, and ShowUI returns without doing anything.
    Invoke("GetRaceRegister", 1.5f);
}

// Writes "1. waiting..." and so on into each row, replacing whatever was there, so results must be
// written after this.
void GameFinishManualOnline::GetRaceRegister() {
    racerReg = FindPlayerRegister(raceManager.Get(), kWho);
    for (size_t i = 0; i < posText.size(); ++i) {
        if (engine::Text* row = widgets_.Use(posText[i], "posText[" + std::to_string(i) + "]")) {
            row->text = std::to_string(i + 1) + ". waiting...";
        }
    }
}

void GameFinishManualOnline::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    GlobalVariables::isGameEnd = true;
    Invoke("ShowUI", 0.2f);
}

void GameFinishManualOnline::ShowUI() {
    Racer_Register* reg = racerReg.Get();
    // Touching the line is not enough. A car that has not finished leaves here before ended_ is
    // set, so a later crossing can still end the race.
    if (!reg || !reg->IsRacerFinished) return;
    // Every collider of the car that crosses the line asks again; the finish happens once.
    if (ended_) return;
    ended_ = true;
    StartCoroutine(EndAfterDelay());

    // Places count from 1 and rows from 0: place 2 goes to posText[1]. A place outside the table
    // gets no row but is still sent and passed to the reward.
    const int place = reg->RacerStanding;
    const float total = reg->RacerDetail ? reg->RacerDetail->RacerTotalTime() : 0.0f;
    if (place >= 1 && place <= kStandingsRows) {
        if (engine::Text* row = widgets_.Use(posText[static_cast<size_t>(place - 1)], "posText")) {
            row->text = std::to_string(place) + ". " + reg->RacerName + kStandingsGap + TimeFormatter(total);
            row->color = engine::Color::yellow();
            row->fontSize = 30;
        }
    }
    const engine::NetworkView* view = reg->GetComponent<engine::NetworkView>();
    if (IRemoteCallSender* sender = RemoteCallLink::Get(); sender && view) {
        // The receiving side has to read the values in this order: place, total time, name.
        sender->CallOthers(*view, kRaceEnd, {place, total, reg->RacerName});
    } else {
        Log::Warning(std::string(kWho) + ": no online client or network view; \"" + kRaceEnd + "\" not sent");
    }

    // Only the first three places in environment 1 unlock anything: winning on track 1 opens track
    // 2, while track 3 opens nothing.
    if (place >= 1 && place <= 3 && GlobalVariables::ENVIRONMENT == 1) {
        const int n = RewardProperties::Instance().GetTrackSelected();
        if (n < 1 || n > kTracks) {
            Log::Warning(std::string(kWho) + ": selected track " + std::to_string(n) + " is not a track; nothing unlocked");
        } else if (n != 3) {
            RewardProperties::Instance().SetUnlockTrack(n + 1, 1);
        }
    }
    const PlaceReward reward = RewardForPlace(FinishRewardTable::Online, place, Constants::coinsCollected);
    PayPlace(reward, PlayerPosText, rewardText, stars, widgets_);
}

engine::Routine GameFinishManualOnline::EndAfterDelay() {
    Log::Info("EndAfterDelay");
    co_await engine::wait::Seconds(1.0f);
    const Race_Manager* manager = raceManager.Get();
    const size_t registered = manager ? manager->RegisteredRacers().size() : 0;
    // Hides the rows nobody will fill: with two racers registered, posText[2] and those after it
    // go. Without a race manager the count is 0 and all rows are hidden.
    for (size_t i = registered; i < posText.size(); ++i) {
        if (engine::Text* row = posText[i].Get()) row->gameObject().SetActive(false);
    }
    BringEndPanelIn(*this, hud, PlayerPosText, FinishPanel, widgets_);
}

void GameFinishManualOnline::StopGamePlay() { Invoke("StopCar", 0.3f); }

void GameFinishManualOnline::StopCar() {
    Racer_Register* reg = racerReg.Get();
    if (reg) {
        // Frozen where it stands: a kinematic body neither moves nor turns.
        if (auto* body = reg->GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
        if (auto* sync = reg->GetComponent<VehilceSyncing>()) sync->DisableParts();
    }
    // Set even when the register is missing, because the respawner was found separately through
    // the race manager.
    if (PlayerRespawn* r = respawner.Get()) r->stopRespawning = true;
}

// The position is used as an index, so anything outside 1 to kStandingsRows is dropped. Unlike the
// local player's row, this one gets no highlight.
void GameFinishManualOnline::SetOpponentsPosition(int pos, float racerEndTime, const std::string& racerName) {
    if (pos < 1 || pos > kStandingsRows) return;
    if (engine::Text* row = widgets_.Use(posText[static_cast<size_t>(pos - 1)], "posText")) {
        row->text = std::to_string(pos) + ". " + racerName + kStandingsGap + TimeFormatter(racerEndTime);
    }
}

}  // namespace Velomark

namespace Velomark {

// Adds the handler at run time to the finish point's own object, where the trigger events arrive.
// It comes with empty widget fields, which its Start fills from the scene's panel.
void OnlineFinishSetup::Start() {
    const Race_Manager* manager = FindRaceManager("OnlineFinishSetup");
    engine::GameObject* line = manager ? manager->FinishPoint.Get() : nullptr;
    if (!line) {
        Log::Warning("OnlineFinishSetup: the race has no finish line; the online finish is not set up");
        return;
    }
    handler_ = &line->AddComponent<GameFinishManualOnline>();
}

}  // namespace Velomark
