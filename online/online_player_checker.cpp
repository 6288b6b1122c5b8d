/*
 * Gates the start of an online race and shows the ping on the HUD. Once a second the gate compares
 * the network views in the scene with the room's player count. When enough are there, the master
 * sends "StartRace" through the room, and each copy that receives it starts its own race manager
 * and destroys the gate's object. Everything about the room comes from RaceRoomLink, looked up
 * afresh at each check.
 */
#include "online/online_player_checker.h"

#include "core/shared_state.h"
#include "online/race_room.h"
#include "race/hud/race_ui.h"
#include "race/race_manager.h"

namespace Velomark {

using engine::Log;

void OnlinePlayerChecker::Start() {
    if (!Constants::isMultiplayerSelected) return;
    time = engine::Time::time();
    // The race manager's object may still be switched off: MultiplayerSetup turns it on after this.
    if (!raceManager) raceManager = engine::FindObjectOfType<Race_Manager>(true);
    if (!raceUI) raceUI = engine::FindObjectOfType<Race_UI>(true);
    if (Race_UI* ui = raceUI.Get()) ui->SetMultiplayerReadyText();
}

void OnlinePlayerChecker::Update() {
    if (!Constants::isMultiplayerSelected || started_) return;
    const float now = engine::Time::time();
    // The next check is due more than one kCheckPeriod after this one, whatever its outcome, so
    // the failed checks below are retried a second later.
    if (now <= time + kCheckPeriod) return;
    time = now;
    IRaceRoom* room = RaceRoomLink::Get();
    if (!room) {
        engine::LogOnce::ForRun().Warning("OnlinePlayerChecker: no room is linked; the race cannot start");
        return;
    }
    // A race set up for two or more racers with one player left in the room has nobody to wait
    // for: show the dialog and skip the start.
    if (Race_Manager::totalRacers >= 2 && room->PlayerCount() <= 1) {
        if (engine::GameObject* dialog = quitDailogue.Get()) dialog->SetActive(true);
        return;
    }
    const int views = static_cast<int>(engine::FindObjectsOfType<engine::NetworkView>().size());
    // Sent once: the server echoes it to everybody, and a second one would only be dropped.
    if (views >= room->PlayerCount() + kSceneViews && room->IsMasterClient() && !sent_) {
        const engine::NetworkView* view = photonView.Get();
        if (!view) {
            engine::LogOnce::ForRun().Warning("OnlinePlayerChecker: no network view of its own; \"StartRace\" not sent");
            return;
        }
        // Set only after the view is found, so a missing view leaves the start to be tried again
        // at the next check.
        sent_ = true;
        Log::Info("OnlinePlayerChecker: " + std::to_string(views) + " network views for " +
                  std::to_string(room->PlayerCount()) + " players; starting the race");
        room->CallAllViaServer(*view, "StartRace", {});
    }
}

void OnlinePlayerChecker::StartRace(const cars::RemoteArgs&) {
    // A repeated call must not start the race twice.
    if (started_) return;
    started_ = true;
    if (Race_UI* ui = raceUI.Get()) ui->SetMulitplayerCounterText();
    if (Race_Manager* manager = raceManager.Get()) manager->StartRace();
    engine::Destroy(gameObject());
}

// Backdated by one period so the first Update shows the ping at once: started at 10 s, time is 7
// and 10 - 7 reaches kPeriod.
void PingCaculator::Start() { time = engine::Time::time() - kPeriod; }

void PingCaculator::Update() {
    const float now = engine::Time::time();
    if (now - time < kPeriod) return;
    time = now;
    const IRaceRoom* room = RaceRoomLink::Get();
    if (!room) return;
    if (engine::Text* text = pingText.Get()) text->text = "ping " + std::to_string(room->RoundTripMs());
}

}  // namespace Velomark
