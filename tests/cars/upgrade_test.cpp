// Upgrade levels applied to a buggy: the stored level offline after half a second, the level
// passed in online, the parts shown for it, and levels outside the garage's range.
#include "cars/vehicle_update.h"
#include "tests/cars/cars_fixture.h"

namespace carstest {
namespace {

class UpgradeTest : public CarsTest {
protected:
    // A buggy whose upgrade parts are two objects per level 1..4: one shown, one hidden.
    void Make(int buggy) {
        shown.clear();
        hidden.clear();
        // Assigning alone would build the new runtime before the old one is destroyed, so the old
        // one goes first.
        run.reset();  // one runtime at a time
        run = std::make_unique<FlatRun>(buggy);
        update = run->root->GetComponent<VehicleUpdate>();
        for (int level = 1; level <= VehicleUpdate::kMaxUpgradeLevel; ++level) {
            UpgradeParts parts;
            parts.name = "Level" + std::to_string(level);
            parts.levelRequired = level;
            GameObject& on = GameObject::Create("On" + std::to_string(level));
            // Each pair starts the wrong way round, the one to enable hidden and the other shown,
            // so LevelShown is true only once the upgrade has switched both.
            on.SetActive(false);
            GameObject& off = GameObject::Create("Off" + std::to_string(level));
            shown.emplace_back(on);
            hidden.emplace_back(off);
            parts.partsToEnable.emplace_back(on);
            parts.partsToDisable.emplace_back(off);
            // Pushed in level order, which puts level n at position n - 1; two tests swap entries
            // to break this.
            update->vehiclePartsToUpgrade.push_back(parts);
        }
        vehicleHandling& c = *run->car;
        c.MAXvehicleSpeed = 30.0f;
        c.maximumAcceleration = 100.0f;
        c.standardSteeringFactor = 4000.0f;
    }
    bool LevelShown(int level) const {
        return shown[size_t(level - 1)]->activeSelf() && !hidden[size_t(level - 1)]->activeSelf();
    }
    std::unique_ptr<FlatRun> run;
    Ref<VehicleUpdate> update;
    std::vector<Ref<GameObject>> shown, hidden;  // per level 1..4
};

TEST_F(UpgradeTest, EachStoredLevelAddsTenPercentSpeedAndDriveAndTakesTenPercentYaw) {
    struct Case {
        int stored, applied;
        float speed, drive, yaw;
        bool warned;
    };
    // The ten percent steps add up rather than compound: level 3 gives 30 * 1.3 = 39, 100 * 1.3 =
    // 130 and 4000 * 0.7 = 2800. Stored 9 is clamped to 4 and -2 to 0, both with a warning.
    const Case cases[] = {
        {0, 0, 30.0f, 100.0f, 4000.0f, false}, {1, 1, 33.0f, 110.0f, 3600.0f, false},
        {3, 3, 39.0f, 130.0f, 2800.0f, false}, {4, 4, 42.0f, 140.0f, 2400.0f, false},
        {9, 4, 42.0f, 140.0f, 2400.0f, true},  {-2, 0, 30.0f, 100.0f, 4000.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored level " + std::to_string(c.stored));
        ResetCarStatics();
        Make(2);
        // Stored after creation but still in time, as the upgrade comes at 0.5 s; the two runs
        // below stop at 0.4 and 0.6 s.
        RewardProperties::Instance().SetBuggyUpgrade(2, c.stored);
        LogCapture log;
        run->world.RunFor(0.4f);
        EXPECT_FLOAT_EQ(run->car->maximumAcceleration, 100.0f) << "applied 0.5 s after creation";
        run->world.RunFor(0.2f);
        EXPECT_NEAR(run->car->MAXvehicleSpeed, c.speed, 1e-3f);
        EXPECT_NEAR(run->car->maximumAcceleration, c.drive, 1e-3f);
        EXPECT_NEAR(run->car->standardSteeringFactor, c.yaw, 1e-2f);
        EXPECT_EQ(log.HasContaining(LogLevel::Warning, "is outside 0..4"), c.warned);
        // With level 0 applied no pair matches, so all four must still be in their starting state.
        for (int level = 1; level <= 4; ++level) EXPECT_EQ(LevelShown(level), level == c.applied) << "level " << level;
        run->world.RunFor(1.0f);
        EXPECT_NEAR(run->car->maximumAcceleration, c.drive, 1e-3f) << "applied once";
    }
}

TEST_F(UpgradeTest, OfflineThePartsComeFromArrayPositionLevelMinusOne) {
    Make(0);
    RewardProperties::Instance().SetBuggyUpgrade(0, 2);
    // Entries out of level order: position 1 (level 2's place) says level 4.
    std::swap(update->vehiclePartsToUpgrade[1], update->vehiclePartsToUpgrade[3]);
    run->world.RunFor(0.6f);
    // Level 2 looks at position 1, where the swap put the parts of level 4, and their required
    // level is not checked.
    EXPECT_TRUE(LevelShown(4));
    EXPECT_FALSE(LevelShown(2));
}

TEST_F(UpgradeTest, OnlineTheLevelIsPassedInAndThePartsMatchedByTheirRequiredLevel) {
    Constants::isMultiplayerSelected = true;
    Make(1);
    // The same swap as offline, but here the required level decides, so level 2 finds its parts at
    // position 3.
    std::swap(update->vehiclePartsToUpgrade[1], update->vehiclePartsToUpgrade[3]);
    run->world.RunFor(1.0f);
    EXPECT_FLOAT_EQ(run->car->maximumAcceleration, 100.0f) << "nothing is applied online until the sync calls";
    update->SetupVehicle(2);
    EXPECT_EQ(update->vehicleUpgradeLevel, 2);
    EXPECT_NEAR(run->car->maximumAcceleration, 120.0f, 1e-3f);
    EXPECT_TRUE(LevelShown(2));
    EXPECT_FALSE(LevelShown(4));

    // Each call compounds; a level outside the range is clamped; a level without parts warns.
    LogCapture log;
    // After the swap the last entry is level 2's, so level 4 is still there when 12 is clamped to
    // it. The call then works on the upgraded value: 120 * 1.4 = 168.
    update->vehiclePartsToUpgrade.pop_back();
    update->SetupVehicle(12);
    EXPECT_NEAR(run->car->maximumAcceleration, 120.0f * 1.4f, 1e-2f);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "level 12 is outside"));
    // Level 0 is within the range and is not clamped, but no entry requires it, hence the other
    // warning.
    update->SetupVehicle(0);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no upgrade parts require level 0"));
}

TEST_F(UpgradeTest, ABuggyNumberTheGarageDoesNotSellGetsNoUpgrade) {
    Make(0);
    RewardProperties::Instance().SetBuggyUpgrade(0, 3);
    // Changed before the 0.5 s are up, so the level stored for buggy 0 is not used.
    update->Id = 7;
    LogCapture log;
    run->world.RunFor(0.6f);
    EXPECT_FLOAT_EQ(run->car->maximumAcceleration, 100.0f);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "buggy number 7"));
}

}  // namespace
}  // namespace carstest
