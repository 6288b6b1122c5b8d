#pragma once
// Applies a buggy's upgrade level to its car: each level makes it 10 % faster and stronger in
// acceleration and 10 % weaker in yaw torque, shows the level's extra parts and picks the
// level's engine sound. Offline the level is the stored one; online the race sync passes it.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"

class vehicleHandling;

struct UpgradeParts {
    std::string name;
    int levelRequired = 0;
    std::vector<engine::Ref<engine::GameObject>> partsToEnable;
    std::vector<engine::Ref<engine::GameObject>> partsToDisable;
};

class VehicleUpdate : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> sounds;
    engine::Ref<vehicleHandling> _vehicleHandling;
    int Id = 0;
    std::vector<UpgradeParts> vehiclePartsToUpgrade;
    int vehicleUpgradeLevel = 0;

    // The garage sells levels 0 to 4 for buggies 0 to 3.
    static constexpr int kMaxUpgradeLevel = 4;
    static constexpr int kBuggyCount = 4;
    static constexpr float kSetDataDelay = 0.5f;
    // Percent per level.
    static constexpr float kPercentPerLevel = 10.0f;

    void Start() override;
    void setData();
    void SetupVehicle(int upgradeLevel);

    // The level clamped to 0..kMaxUpgradeLevel, with a warning when it was outside.
    static int ValidLevel(int level);
    // The three values scaled by one application of the level (each call compounds).
    void ApplyLevel(int level);
    // The stored level of this buggy (0 with a warning for a buggy number outside 0..3).
    int StoredLevel() const;

    static void Methods(engine::MethodTable<VehicleUpdate>& m);

private:
    void PlaySound(int level);
    static void ShowParts(const UpgradeParts& parts);
};
