// The player hub, the nitro tank and the turbo it feeds, and the HUD's nitro button, in a race on
// the terrain loop that starts at once (no countdown), the player's car standing on the grid.
#include <functional>

#include "cars/character_animation.h"
#include "platform/anim/animator.h"
#include "race/stand_ins/race_stand_ins.h"
#include "tests/cars/cars_fixture.h"

namespace carstest {
namespace {

// Drives a whole race with the countdown at zero and the autopilot off, so the player's car stands
// still unless a test acts on it. The tests press the button or call the car's turbo directly,
// then let the world run, because burns, recharge and animations happen only as its time advances.
// What comes back is read from the tank and BoostON on the hub, the lock and factor on the car,
// and the interactable flag on the button. Hub, constants and pause flag are statics, so the base
// fixture resets them before and after each test.
class HubTest : public CarsTest {
public:
    void SetUp() override {
        CarsTest::SetUp();
        // Built only after the base reset, which would otherwise wipe the statics that the new
        // race has just registered itself in.
        race = std::make_unique<TrackRace>(TrackRace::Options{.countdown = 0, .autopilot = false});
        // A fatal failure here makes gtest skip the test body, so the helpers below can
        // dereference the car and the booster without checking.
        ASSERT_TRUE(race->car() && race->booster());
    }
    PlayerManagerScript& hub() { return race->hub(); }
    vehicleHandling& car() { return *race->handling(); }
    // Looks the camera up by name on each call and gives null if the object or its component is
    // missing.
    Velomark::StandInRaceCamera* camera() {
        GameObject* o = GameObject::Find("_GameCamera");
        return o ? o->GetComponent<Velomark::StandInRaceCamera>() : nullptr;
    }
    engine::Animator& driverAnimator() {
        return *car().transform().Find("Character")->gameObject().GetComponent<engine::Animator>();
    }
    std::unique_ptr<TrackRace> race;
};

TEST_F(HubTest, TheHubTakesThePlayersCarAndItsDriverFromTheRaceManager) {
    EXPECT_EQ(hub().Car.Get(), race->car());
    EXPECT_EQ(hub()._vehicleHandling(), &car());
    EXPECT_EQ(Velomark::LocalPlayerCar::Get(), race->car()) << "the race engine's registers compare ids with it";
    ASSERT_TRUE(hub()._animController);
    EXPECT_EQ(&hub()._animController->gameObject(), &car().transform().Find("Character")->gameObject());
    EXPECT_FLOAT_EQ(hub()._Nitro, 1.0f) << "the nitro button filled the tank when it started";
    EXPECT_TRUE(hub().trapRot.Equals(Quaternion::identity()));
}

TEST_F(HubTest, IsMineIsTrueForAnyObjectOfflineAndOnlyForTheOwnCarOnline) {
    GameObject& other = GameObject::Create("OtherCar");
    EXPECT_TRUE(hub().isMine(&other));
    EXPECT_TRUE(hub().isMine(nullptr));
    // From here on null is refused as well: only the race's own car passes. The flag is static and
    // is cleared by TearDown.
    Constants::isMultiplayerSelected = true;
    EXPECT_TRUE(hub().isMine(race->car()));
    EXPECT_FALSE(hub().isMine(&other));
    EXPECT_FALSE(hub().isMine(nullptr));
}

TEST_F(HubTest, TheLastHubCreatedIsTheInstanceUntilItIsGone) {
    GameObject& second = GameObject::Create("SecondHub");
    auto& newer = second.AddComponent<PlayerManagerScript>();
    EXPECT_EQ(PlayerManagerScript::instance.Get(), &newer);
    Destroy(second);
    race->world.Step();
    // The first hub still exists in the race, yet the instance is null. The hub() helper
    // dereferences that instance, so it can't be used from here on.
    EXPECT_EQ(PlayerManagerScript::instance.Get(), nullptr) << "never handed back to the first";
}

TEST_F(HubTest, TankArithmetic) {
    struct Case {
        const char* what;
        float start;
        int burns;
        float after;
        bool ranOut;
    };
    // A burn of 0.17 keeps 0.83 of the tank. From 0.0115 that leaves 0.0095, under the 0.01 line,
    // so the tank jumps to 1; from 0.0121 it leaves 0.01004, which stays.
    const Case cases[] = {
        {"three burns from full leave 0.83 cubed", 1.0f, 3, 0.83f * 0.83f * 0.83f, false},
        {"a burn that leaves less than 0.01 empties and refills", 0.0115f, 1, 1.0f, true},
        {"just above the line stays", 0.0121f, 1, 0.0121f * 0.83f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hub()._Nitro = c.start;
        // The cases share one race, and the second one leaves this flag set, which would fail the
        // third.
        race->booster()->IsNitroEmpty = false;
        for (int i = 0; i < c.burns; ++i) hub().burn(0.17f);
        EXPECT_NEAR(hub()._Nitro, c.after, 1e-5f);
        EXPECT_EQ(hub().BoostON, !c.ranOut);
        EXPECT_EQ(race->booster()->IsNitroEmpty, c.ranOut);
    }
    hub()._Nitro = 0.4f;
    hub().addNitro(1);
    EXPECT_FLOAT_EQ(hub()._Nitro, 1.0f);
    hub()._Nitro = 0.0099f;
    EXPECT_TRUE(hub().isEmpty());
    // The limit itself counts as not empty: the comparison with 0.01 is strict.
    hub()._Nitro = 0.01f;
    EXPECT_FALSE(hub().isEmpty());
}

// Waits end on the first frame at or after their time, so each of the 0.1 s waits may run a
// frame long; the counts are exact, the times within a frame per wait.
TEST_F(HubTest, AFullTankBurnsTwentyFiveTimesAtATenthOfASecondThenTheButtonRechargesForTen) {
    race->world.RunFor(0.5f);
    const float start = Time::time();
    race->booster()->NOSButtonDown();
    EXPECT_FLOAT_EQ(car().turbo(), 2.25f);
    EXPECT_TRUE(car().turboLocked);
    EXPECT_TRUE(car().nitroObj->activeSelf());
    EXPECT_TRUE(camera()->shakeOnNitro);
    EXPECT_FALSE(race->nitroButton()->interactable);
    EXPECT_FALSE(hub().BoostON) << "the first burn sets it, 0.1 s on";

    int burns = 0;
    float tank = hub()._Nitro;
    bool boostedAll = true;
    const bool ended = race->world.RunUntil(
        [&] {
            // Burns are counted as changes of the tank seen between polls. The 25th would leave
            // about 0.0095, so it shows up as a jump to 1 and still counts.
            if (hub()._Nitro != tank) {
                ++burns;
                tank = hub()._Nitro;
                // The change that ends the turbo is left out, since emptying the tank has cleared
                // BoostON by then.
                if (car().turbo() != 1.0f) boostedAll = boostedAll && hub().BoostON;
            }
            return car().turbo() == 1.0f;
        },
        5.0f);
    ASSERT_TRUE(ended);
    const float lasted = Time::time() - start;
    EXPECT_EQ(burns, 25) << "0.83^24 = 0.0113 is still above 0.01";
    EXPECT_TRUE(boostedAll);
    EXPECT_GE(lasted, 2.5f - 1e-3f);
    // 25 waits of 0.1 s make 2.5 s, and one late frame of 0.02 s for each adds up to 0.5 s more.
    EXPECT_LE(lasted, 2.5f + 25 * kStep + 1e-3f);
    EXPECT_FALSE(car().turboLocked);
    EXPECT_FALSE(hub().BoostON);
    EXPECT_FALSE(car().nitroObj->activeSelf());
    EXPECT_TRUE(camera()->shakeOnNitro) << "ending leaves the shake flag alone";
    EXPECT_FLOAT_EQ(hub()._Nitro, 1.0f) << "refilled at once";
    EXPECT_TRUE(race->booster()->IsNitroEmpty);

    // The two runs bracket the recharge: still locked 9.9 s after the turbo ended, free again at
    // 10.1 s.
    race->world.RunFor(9.9f);
    EXPECT_FALSE(race->nitroButton()->interactable);
    race->world.RunFor(0.2f);
    EXPECT_TRUE(race->nitroButton()->interactable) << "10 s of recharge";
    EXPECT_FLOAT_EQ(race->booster()->fillAmount(), 1.0f);
}

TEST_F(HubTest, ATurboStartedWithinItsCooldownEndsAfterOneStepWithoutBurning) {
    race->world.RunFor(0.5f);
    car().StartTurbo();
    race->world.RunFor(0.25f);
    car().EndTurbo();
    const float tank = hub()._Nitro;
    EXPECT_LT(tank, 1.0f);
    // Same frame: the time since the start equals the cooldown EndTurbo wrote, not more.
    car().StartTurbo();
    // A start refused by the cooldown still takes the lock until the next step, although the
    // factor stays at 1.
    EXPECT_TRUE(car().turboLocked);
    EXPECT_FLOAT_EQ(car().turbo(), 1.0f);
    race->world.Step();
    EXPECT_FALSE(car().turboLocked);
    EXPECT_FALSE(car().nitroObj->activeSelf());
    // Long enough for several 0.1 s burns, so an unchanged tank shows that neither the ended turbo
    // nor the refused one is still burning.
    race->world.RunFor(0.5f);
    EXPECT_FLOAT_EQ(hub()._Nitro, tank);
    EXPECT_FALSE(hub().BoostON);
}

TEST_F(HubTest, TurboIsRefusedOnAnEmptyTankOrWhileLocked) {
    hub()._Nitro = 0.005f;
    car().StartTurbo();
    EXPECT_FALSE(car().turboLocked);
    EXPECT_FALSE(car().nitroObj->activeSelf());
    hub()._Nitro = 1.0f;
    // With the tank full again, the lock set by hand is the only thing left to refuse the start.
    car().turboLocked = true;
    car().StartTurbo();
    EXPECT_FLOAT_EQ(car().turbo(), 1.0f);
    EXPECT_FALSE(camera()->shakeOnNitro);
}

TEST_F(HubTest, TheBoostLiftsTheDropOffForEveryCar) {
    race->world.RunFor(0.5f);
    car().StartTurbo();
    // Just past the first 0.1 s wait, after which the first burn has set BoostON.
    race->world.RunFor(0.12f);
    ASSERT_TRUE(hub().BoostON);
    // Another car (an AI's) at 20 m/s drives with its full torque.
    GameObject* other = Instantiate(Resources::LoadTemplate(cars::AIBuggyPath(1)), Vector3(0.0f, 30.0f, 0.0f),
                                    Quaternion::identity());
    ASSERT_NE(other, nullptr);
    vehicleHandling& ai = *other->GetComponent<vehicleHandling>();
    ai.vehicleSpeed = 20.0f;
    ai.Drive(1.0f);
    // Each rear wheel gets half of the rear axle's share of the torque.
    const float share = ai.rearAccelerationBias * 0.5f;
    EXPECT_FLOAT_EQ(ai.wheelColliderRR->motorTorque, ai.maximumAcceleration * share);
    car().EndTurbo();
    ai.Drive(1.0f);
    // BoostON sits on the one hub that all cars consult, and EndTurbo clears it at once, so the
    // divisor is back without a step. With a drop-off of 0.05, for instance, 20 m/s would halve
    // the torque.
    EXPECT_FLOAT_EQ(ai.wheelColliderRR->motorTorque, ai.maximumAcceleration * share / (ai.accelerationDropOff * 20.0f + 1.0f));
}

TEST_F(HubTest, TheNitroButtonNeverStaysDeadAfterATurboThatEndedEarly) {
    struct Case {
        const char* what;
        // The case reaches the fixture through a HubTest reference, which compiles because the
        // helpers are public; protected ones would be out of reach that way from the derived test
        // class.
        std::function<void(HubTest&)> before;
    };
    const Case cases[] = {
        {"pressed while a power-up's turbo burns", [](HubTest& t) { t.car().StartTurbo(); }},
        {"pressed within the turbo's cooldown",
         [](HubTest& t) {
             t.car()._lastTurbo = Time::time();
             t.car()._turboCooldown = 100.0f;
         }},
        {"pressed with an empty tank", [](HubTest& t) { t.hub()._Nitro = 0.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        race->world.RunFor(0.5f);
        c.before(*this);
        race->booster()->NOSButtonDown();
        race->world.RunFor(0.2f);
        EXPECT_FALSE(car().turboLocked);
        EXPECT_FALSE(race->nitroButton()->interactable);
        // Together with the 0.2 s above this passes the 10 s recharge, which runs even though no
        // turbo is burning.
        race->world.RunFor(10.1f);
        EXPECT_TRUE(race->nitroButton()->interactable);
        // Undoes what the cases changed. With the 100 s cooldown left in place, the empty-tank
        // case would be refused for the wrong reason.
        car()._turboCooldown = 0.0f;
        hub()._Nitro = 1.0f;
    }
}

TEST_F(HubTest, ThePauseBlocksEveryNitroButtonAction) {
    GlobalVariables::isPause = true;
    // Half full, so that a fill or a burn that slipped through the pause would show.
    hub()._Nitro = 0.5f;
    race->booster()->NOSButtonDown();
    race->booster()->fillNitro();
    race->booster()->OnEmptyNitro();
    EXPECT_FLOAT_EQ(car().turbo(), 1.0f);
    EXPECT_TRUE(race->nitroButton()->interactable);
    EXPECT_FLOAT_EQ(hub()._Nitro, 0.5f);
}

TEST_F(HubTest, EachBoostPlaysTheDriversLookAroundOnePointOneSecondsLater) {
    race->world.RunFor(4.0f);  // past the figure's idle sequence
    driverAnimator().ClearLog();
    const float start = Time::time();
    car().StartTurbo();
    race->world.RunFor(0.5f);
    car().EndTurbo();
    car().StartTurbo();  // within the cooldown: no turbo, but the animation still plays
    // The second trigger is due 0.5 + 1.1 = 1.6 s after the first start, or 1.66 s with three late
    // frames; this run ends at 1.8 s.
    race->world.RunFor(1.3f);
    const auto& fired = driverAnimator().firedTriggers();
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].name, "isLookAround");
    // Three waits, each of which may end up to a frame late.
    EXPECT_GE(fired[0].time - start, 1.1f - 1e-3f);
    EXPECT_LE(fired[0].time - start, 1.1f + 3 * kStep + 1e-3f);
    EXPECT_GE(fired[1].time - fired[0].time, 0.5f - kStep - 1e-3f);
    EXPECT_LE(fired[1].time - fired[0].time, 0.5f + 3 * kStep + 1e-3f);
}

TEST_F(HubTest, ACarWithoutItsDriverFigurePlaysNoBoostAnimation) {
    Destroy(car().transform().Find("Character")->gameObject());
    race->world.Step();
    // Has the hub look for the driver again, now that the figure is gone.
    hub().SetCar();
    EXPECT_FALSE(hub()._animController);
    race->world.RunFor(0.5f);
    car().StartTurbo();
    // Outlasts the 1.1 s after which the animation would play, but not the 2.5 s of a full tank,
    // so the turbo must still be on.
    race->world.RunFor(1.5f);
    EXPECT_FLOAT_EQ(car().turbo(), 2.25f);
}

}  // namespace
}  // namespace carstest
