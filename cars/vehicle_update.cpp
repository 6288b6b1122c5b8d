/*
 * Carries a buggy's upgrade level into its handling values, visible parts and engine sound, by one
 * of two routes. Offline, Start picks the sound at once and schedules setData, which scales the
 * handling and switches the parts. In multiplayer Start does nothing, and SetupVehicle does all
 * three steps with the level it is given. Both routes clamp the level, then scale whatever values
 * the car holds at that moment, so running either again scales the car again.
 */
#include "cars/vehicle_update.h"

#include <string>

#include "cars/vehicle_handling.h"
#include "core/reward_properties.h"
#include "core/shared_state.h"

using engine::Log;

void VehicleUpdate::Methods(engine::MethodTable<VehicleUpdate>& m) {
    m.Add("setData", &VehicleUpdate::setData);
    m.Add("SetupVehicle", &VehicleUpdate::SetupVehicle);
}

// A level of 7 comes back as 4 and -1 as 0, so callers can index with the result without testing
// for negatives.
int VehicleUpdate::ValidLevel(int level) {
    if (level >= 0 && level <= kMaxUpgradeLevel) return level;
    const int clamped = level < 0 ? 0 : kMaxUpgradeLevel;
    Log::Warning("VehicleUpdate: upgrade level " + std::to_string(level) + " is outside 0.." +
                 std::to_string(kMaxUpgradeLevel) + "; applying " + std::to_string(clamped));
    return clamped;
}

int VehicleUpdate::StoredLevel() const {
    if (Id < 0 || Id >= kBuggyCount) {
        Log::Warning("VehicleUpdate on '" + name() + "': buggy number " + std::to_string(Id) +
                     " is not one of the garage's; no upgrade applied");
        return 0;
    }
    return ValidLevel(RewardProperties::Instance().GetBuggyUpgrade(Id));
}

void VehicleUpdate::Start() {
    if (Constants::isMultiplayerSelected) return;
    PlaySound(StoredLevel());
    Invoke("setData", kSetDataDelay);
}

void VehicleUpdate::setData() {
    const int level = StoredLevel();
    ApplyLevel(level);
    // Level 0 has no parts entry; without this return, -1 would turn into a huge index and log a
    // needless warning.
    if (level < 1) return;
    // Entries are taken by position here, so level 3 shows entry 2 whatever its levelRequired
    // says.
    const size_t entry = static_cast<size_t>(level - 1);
    if (entry >= vehiclePartsToUpgrade.size()) {
        Log::Warning("VehicleUpdate on '" + name() + "': no upgrade parts for level " + std::to_string(level));
        return;
    }
    ShowParts(vehiclePartsToUpgrade[entry]);
}

void VehicleUpdate::SetupVehicle(int upgradeLevel) {
    const int level = ValidLevel(upgradeLevel);
    vehicleUpgradeLevel = level;
    ApplyLevel(level);
    bool found = false;
    // Unlike setData, this searches by levelRequired, so list order matters only between
    // duplicates, where the first match wins.
    for (const UpgradeParts& parts : vehiclePartsToUpgrade) {
        if (parts.levelRequired == level) {
            ShowParts(parts);
            found = true;
            break;
        }
    }
    if (!found) {
        Log::Warning("VehicleUpdate on '" + name() + "': no upgrade parts require level " + std::to_string(level));
    }
    PlaySound(level);
}

void VehicleUpdate::ApplyLevel(int level) {
    vehicleHandling* car = _vehicleHandling.Get();
    if (!car) {
        Log::Warning("VehicleUpdate on '" + name() + "': no vehicleHandling to upgrade");
        return;
    }
    // Level 2 gives a share of 0.2: a top speed of 30 becomes 36, an acceleration of 100 becomes
    // 120 and a steering factor of 4000 drops to 3200. Level 0 changes nothing.
    const float share = kPercentPerLevel * static_cast<float>(level) / 100.0f;
    car->MAXvehicleSpeed = car->MAXvehicleSpeed + car->MAXvehicleSpeed * share;
    car->maximumAcceleration = car->maximumAcceleration + car->maximumAcceleration * share;
    car->standardSteeringFactor = car->standardSteeringFactor - car->standardSteeringFactor * share;
}

void VehicleUpdate::PlaySound(int level) {
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (!source) return;
    source->Stop();
    // Sounds are indexed from level 0, one entry more than the parts need. With no usable entry
    // the source keeps the clip it already has, and that one plays.
    if (level >= 0 && static_cast<size_t>(level) < sounds.size() && sounds[static_cast<size_t>(level)]) {
        source->clip = sounds[static_cast<size_t>(level)];
    } else if (!sounds.empty()) {
        Log::Warning("VehicleUpdate on '" + name() + "': no engine sound for level " + std::to_string(level));
    }
    if (source->clip) source->Play();
}

void VehicleUpdate::ShowParts(const UpgradeParts& parts) {
    for (const auto& part : parts.partsToEnable) {
        if (part) part->SetActive(true);
    }
    // Disabling comes second, so an object named in both lists ends up hidden.
    for (const auto& part : parts.partsToDisable) {
        if (part) part->SetActive(false);
    }
}
