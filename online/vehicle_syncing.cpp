/*
 * Keeps a networked car's race state in step between its owner and the other players. On the
 * owner's side Start arms a repeating SyncPlayer, which sends five values; on the receiving side
 * Sync checks them and hands them to the register. RaceEnd and Respawned update the same register
 * from further remote calls, and the instantiate data sets the upgrade level and racer name. Sync
 * and RaceEnd drop a call whose arguments fail a check before anything has changed. OnDestroy
 * takes a racer who had not finished out of the race manager's list and counts.
 */
#include "online/vehicle_syncing.h"

#include <algorithm>

#include "cars/vehicle_handling.h"
#include "cars/vehicle_update.h"
#include "core/shared_state.h"
#include "online/lobby_rules.h"
#include "online/remote_args.h"
#include "race/finish_seams.h"
#include "race/race_manager.h"
#include "race/racer_register.h"

namespace Velomark {

using engine::Log;

// The strings are lookup names: Start passes "SyncPlayer" to InvokeRepeating and SyncPlayer sends
// "Sync", so an entry renamed here must be renamed there too.
void VehilceSyncing::Methods(engine::MethodTable<VehilceSyncing>& m) {
    m.Add("SyncPlayer", &VehilceSyncing::SyncPlayer);
    m.Add("Sync", &VehilceSyncing::Sync);
    m.Add("RaceEnd", &VehilceSyncing::RaceEnd);
    m.Add("Respawned", &VehilceSyncing::Respawned);
    m.Add("DisableParts", &VehilceSyncing::DisableParts);
}

bool VehilceSyncing::IsMine() const {
    const engine::NetworkView* view = photonView.Get();
    return view && view->isMine;
}

// For a remote car the register's finished flag is not enough, because Sync hands one over as
// well, without a place or time; those come with RaceEnd.
bool VehilceSyncing::ResultKnown() const {
    const Racer_Register* reg = racer.Get();
    if (IsMine()) return reg && reg->IsRacerFinished;
    return raceEndReceived_;
}

void VehilceSyncing::Start() {
    if (!Constants::isMultiplayerSelected) return;
    if (!IsMine()) {
        if (vehicleHandling* car = controller.Get()) car->SetEnabled(false);
        return;
    }
    gameObject().SetName(kOwnCarName);
    if (vehicleHandling* car = controller.Get()) car->SetEnabled(true);
    for (const auto& o : changeTagObjects) {
        if (engine::GameObject* live = o.Get()) live->SetTag("Player");
    }
    InvokeRepeating("SyncPlayer", kFirstSync, kSyncPeriod);
}

void VehilceSyncing::OnNetworkInstantiate(const std::vector<std::any>& data) {
    const std::optional<int> level = RemoteArg<int>(data, 0);
    const std::optional<std::string> name = RemoteArg<std::string>(data, 1);
    // The player id is tested for presence and not used further. A missing value brings the
    // warning, but a level or name that did arrive is still applied below.
    if (!level || !name || !RemoteArg<std::string>(data, 2)) {
        Log::Warning("VehilceSyncing: the car of '" + gameObject().name() +
                     "' came without its level, racer name and player id; it keeps the template's");
    }
    if (level && *level >= 1) {
        // Levels a buggy can have; a peer's larger number gets the full upgrade, not a stray index.
        const int steps = std::min(*level, VehicleUpdate::kMaxUpgradeLevel);
        if (steps != *level) Log::Warning("VehilceSyncing: upgrade level " + std::to_string(*level) + " is beyond the buggy's; using " + std::to_string(steps));
        if (VehicleUpdate* update = vehicleUpdate.Get()) update->SetupVehicle(steps);
    }
    if (name) {
        if (Racer_Register* reg = racer.Get()) reg->RacerName = BoundedName(*name);
    }
}

void VehilceSyncing::SyncPlayer() {
    const Racer_Register* reg = racer.Get();
    // Sending stops once the own racer has finished, so the finished flag in a message that goes
    // out is false.
    if (!reg || reg->IsRacerFinished) return;
    const engine::NetworkView* view = photonView.Get();
    IRemoteCallSender* sender = RemoteCallLink::Get();
    if (!view || !sender) return;
    // Sync reads these by position, so their order and types must match its five RemoteArg lines.
    sender->CallOthers(*view, "Sync",
                       {reg->GetCurrentDistancePointIndex(), reg->GetLastDistancePointIndex(), reg->GetLap(),
                        reg->IsRacerFinished, reg->IsRacerDestroyed});
}

void VehilceSyncing::Sync(const cars::RemoteArgs& args) {
    const auto current = RemoteArg<int>(args, 0);
    const auto last = RemoteArg<int>(args, 1);
    const auto lap = RemoteArg<int>(args, 2);
    const auto finished = RemoteArg<bool>(args, 3);
    const auto destroyed = RemoteArg<bool>(args, 4);
    if (!current || !last || !lap || !finished || !destroyed) {
        Log::Warning("VehilceSyncing: a \"Sync\" for '" + gameObject().name() + "' is not [int, int, int, bool, bool]; dropped");
        return;
    }
    Racer_Register* reg = racer.Get();
    if (!reg) return;
    const Race_Manager* manager = reg->RaceManager.Get();
    // One lap more than the race has is accepted: with RaceLaps 3, laps 1 to 4 pass while 0 and 5
    // are dropped. Without a manager the limit is 2.
    const int maxLap = (manager ? manager->RaceLaps : 1) + 1;
    if (*lap < 1 || *lap > maxLap) {
        Log::Warning("VehilceSyncing: a \"Sync\" for '" + gameObject().name() + "' names lap " + std::to_string(*lap) + "; dropped");
        return;
    }
    // The register clamps the indices to its points and logs those outside.
    reg->SynRacer(*current, *last, *lap, *finished, *destroyed);
}

void VehilceSyncing::RaceEnd(const cars::RemoteArgs& args) {
    Log::Info("RacerEnd() called by RPC");
    const auto standing = RemoteArg<int>(args, 0);
    const auto time = RemoteFiniteFloat(args, 1);
    const auto name = RemoteArg<std::string>(args, 2);
    if (!standing || !time || !name || *standing < 1 || *standing > kMaxRoomPlayers || *time < 0.0f) {
        Log::Warning("VehilceSyncing: a \"RaceEnd\" for '" + gameObject().name() +
                     "' is not [place 1-7, time, name]; dropped");
        return;
    }
    Racer_Register* reg = racer.Get();
    if (!reg) return;
    const std::string racerName = BoundedName(*name);
    // The checks are done, so from here the whole result is written. The register gets it even
    // when there is no detail record; the total time goes to the record alone.
    raceEndReceived_ = true;
    reg->IsRacerFinished = true;
    reg->RacerName = racerName;
    reg->RacerStanding = *standing;
    if (const auto& record = reg->RacerDetail) {
        record->SetRacerFinished(true);
        record->SetRacerName(racerName);
        record->SetRacerStanding(static_cast<float>(*standing));
        record->SetRacerTotalTime(*time);
    }
}

void VehilceSyncing::Respawned(const cars::RemoteArgs&) {
    if (Racer_Register* reg = racer.Get()) reg->SetCurrentIndexOnRespawn();
}

void VehilceSyncing::DisableParts() {
    for (const auto& o : partsToDisable) {
        if (engine::GameObject* live = o.Get()) live->SetActive(false);
    }
}

void VehilceSyncing::OnDestroy() {
    Racer_Register* reg = racer.Get();
    if (!reg) return;
    Log::Info(reg->RacerName + "  Destroyed");
    reg->IsRacerDestroyed = true;
    // This shared pointer keeps the record alive after it has been erased from the manager's list.
    const std::shared_ptr<Racer_Detail> record = reg->RacerDetail;
    if (record) record->SetRacerDestroyed(true);
    Race_Manager* manager = reg->RaceManager.Get();
    // A finished racer is marked destroyed but stays in the list and the counts, so its result
    // remains. With 4 racers, an unfinished one leaving makes it 3.
    if (!manager || reg->IsRacerFinished) return;
    if (record) {
        RacerList list = manager->RegisteredRacers();
        std::erase(list, record);
        manager->SetRegisteredRacers(std::move(list));
    }
    Race_Manager::totalRacers = std::max(0, Race_Manager::totalRacers - 1);
    manager->RacePlayers = std::max(0, manager->RacePlayers - 1);
    engine::Destroy(static_cast<engine::Component*>(reg));
}

}  // namespace Velomark
