// The buggy templates: what each carries, how the player's and the AI's differ, and that the
// four differ on the road as their tunings say.
#include <cstdio>

#include "cars/character_animation.h"
#include "cars/vehicle_update.h"
#include "platform/anim/animator.h"
#include "platform/render/renderers.h"
#include "race/layout_items.h"
#include "tests/cars/cars_fixture.h"

namespace carstest {
namespace {

using BuggyTemplateTest = CarsTest;

// Paths looked up from the root with Find. A slash steps down to a child, so _RacerTag/Name is the
// Name under _RacerTag.
const char* const kParts[] = {"CoM",       "Body",        "BodyCollider", "HeadLights", "BrakeLights",
                              "NitroFlame", "IceCube",     "IcePosition",  "Character",  "_DistancePoint",
                              "_CameraTarget", "_RacerTag/Name", "_RacerTag/Place"};

// Builds both roles of each buggy number and holds them to the same list; where the roles differ,
// the expected value is picked by player. The trace tells which car a failure inside the loops
// came from.
TEST_F(BuggyTemplateTest, EveryTemplateCarriesTheCarComponentsPartsAndTags) {
    for (cars::BuggyRole role : {cars::BuggyRole::Player, cars::BuggyRole::AI}) {
        for (int b = 0; b < cars::kBuggyCount; ++b) {
            const bool player = role == cars::BuggyRole::Player;
            SCOPED_TRACE((player ? "player buggy " : "AI buggy ") + std::to_string(b));
            FlatRun run(b, role);
            GameObject& root = *run.root;
            Transform& t = root.transform();
            EXPECT_EQ(root.tag(), player ? "Player" : "AI");
            EXPECT_EQ(root.name(), (player ? "Buggy" : "AI_Car") + std::to_string(b) + "(Clone)");
            for (const char* part : kParts) EXPECT_NE(t.Find(part), nullptr) << part;
            // The player's body has a tag of its own, PlayerCar, while its root, body collider and
            // wheel colliders carry Player. An AI car uses AI in all of these places.
            EXPECT_EQ(t.Find("Body")->gameObject().tag(), player ? "PlayerCar" : "AI");
            EXPECT_EQ(t.Find("BodyCollider")->gameObject().tag(), player ? "Player" : "AI");
            EXPECT_NE(t.Find("Body")->gameObject().GetComponent<MeshFilter>(), nullptr);
            EXPECT_NE(root.GetComponent<Velomark::Racer_Register>(), nullptr);

            const vehicleHandling& c = *run.car;
            for (const auto& w : {c.wheelColliderFR, c.wheelColliderFL, c.wheelColliderRR, c.wheelColliderRL}) {
                ASSERT_TRUE(w);
                EXPECT_EQ(w->gameObject().tag(), player ? "Player" : "AI");
            }
            for (const auto& w : {c.wheelFR, c.wheelFL, c.wheelRR, c.wheelRL}) {
                ASSERT_TRUE(w);
                EXPECT_NE(w->GetComponentInChildren<MeshFilter>(), nullptr);
            }
            EXPECT_GT(c.wheelColliderFR->transform().localPosition().x, 0.0f) << "right is +x";
            EXPECT_GT(c.wheelColliderFR->transform().localPosition().z, 0.0f) << "front is +z";
            EXPECT_TRUE(c.CoM && c.HeadLights && c.BrakeLights && c.nitroObj && c.IceCube);
            for (const auto& hiddenPart : {c.HeadLights, c.BrakeLights, c.nitroObj, c.IceCube}) {
                EXPECT_FALSE(hiddenPart->activeSelf()) << hiddenPart->name();
            }
            // The rigidbody's centre of mass has to match the CoM part's local position; moving
            // the part without handing the new position to the body fails here.
            EXPECT_TRUE(c.rigid->centerOfMass().Equals(c.CoM->localPosition()));

            const VehicleUpdate& upgrade = *root.GetComponent<VehicleUpdate>();
            EXPECT_EQ(upgrade.Id, b);
            EXPECT_EQ(upgrade._vehicleHandling.Get(), &c);

            GameObject& figure = t.Find("Character")->gameObject();
            ASSERT_NE(figure.GetComponent<Animator>(), nullptr);
            EXPECT_EQ(figure.GetComponent<CharacterAnimationController>()->_animator.Get(), figure.GetComponent<Animator>());
            EXPECT_NE(t.Find("_RacerTag")->gameObject().GetComponent<Velomark::Racer_Tags>(), nullptr);
        }
    }
}

TEST_F(BuggyTemplateTest, TheAiTemplatesHandTheirCarToTheDriverInstaller) {
    engine::testing::World world(kStep);
    int installed = 0;
    // The callback is the driver installer. It gets the root with the handling already attached,
    // and counts its calls so the end of the test can tell how many cars asked for a driver.
    cars::RegisterBuggyTemplates(world.runtime(), [&](GameObject& root, vehicleHandling& car) {
        EXPECT_EQ(root.GetComponent<vehicleHandling>(), &car);
        ++installed;
    });
    world.AddScene("Empty", [](Scene&) {});
    world.Load("Empty");
    // Both templates of a number are instantiated, two cars a round, yet the count must rise by
    // one a round: player cars that reached the installer would double it.
    for (int b = 0; b < cars::kBuggyCount; ++b) {
        EXPECT_NE(Instantiate(Resources::LoadTemplate(cars::PlayerBuggyPath(b))), nullptr);
        EXPECT_NE(Instantiate(Resources::LoadTemplate(cars::AIBuggyPath(b))), nullptr);
    }
    EXPECT_EQ(installed, cars::kBuggyCount) << "only the AI buggies";
}

TEST_F(BuggyTemplateTest, ABuggyNumberOutsideTheFourBuildsTheFirstWithAWarning) {
    LogCapture log;
    FlatRun run(9);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "there is no buggy 9"));
    EXPECT_EQ(run.root->GetComponent<VehicleUpdate>()->Id, 0);
}

TEST_F(BuggyTemplateTest, EachBuggySettlesWithItsOriginOnTheGround) {
    for (int b = 0; b < cars::kBuggyCount; ++b) {
        FlatRun run(b);
        // After two simulated seconds the root may be at most 3 cm off the ground plane and the
        // body must be slower than 0.05 m/s, so a wrong ride height and a lasting bounce both
        // fail.
        run.world.RunFor(2.0f);
        EXPECT_NEAR(run.root->transform().position().y, 0.0f, 0.03f) << "buggy " << b;
        EXPECT_LT(run.car->rigid->velocity().magnitude(), 0.05f) << "buggy " << b;
    }
}

struct RoadFigures {
    // -1 marks a speed that was not reached. Times are in seconds, top in m/s and cornering in
    // m/s2.
    float toTen = -1.0f, toTwenty = -1.0f, top = 0.0f, cornering = 0.0f;
};

// Full throttle on flat ground: launch times and top speed; then the sideways acceleration it
// holds on full lock at 15 m/s.
RoadFigures Measure(int buggy) {
    RoadFigures f;
    {
        FlatRun run(buggy);
        // The controls are static and outlive a run, so the throttle is cleared before the car
        // settles.
        Controls::acceleration = 0.0f;
        run.Settle();
        Controls::acceleration = 1.0f;
        Controls::steerVal = 0.0f;
        const float start = Time::time();
        for (int i = 0; i < int(60.0f / kStep); ++i) {
            run.world.Step();
            const float v = run.Speed();
            f.top = std::max(f.top, v);
            // The negative start value lets the first step at or above the mark set the time and
            // keeps later steps from overwriting it.
            if (f.toTen < 0.0f && v >= 10.0f) f.toTen = Time::time() - start;
            if (f.toTwenty < 0.0f && v >= 20.0f) f.toTwenty = Time::time() - start;
        }
    }
    {
        FlatRun run(buggy);
        Controls::acceleration = 0.0f;
        run.Settle();
        // Up to 15 m/s straight, then full right lock holding the throttle that keeps the speed.
        Controls::acceleration = 1.0f;
        Controls::steerVal = 0.0f;
        run.world.RunUntil([&] { return run.Speed() >= 15.0f; }, 20.0f);
        Controls::steerVal = 0.5f;
        float sum = 0.0f;
        int samples = 0;
        for (int i = 0; i < int(6.0f / kStep); ++i) {
            // Throttle is either full or off, switched at 15 m/s, which keeps the speed close to
            // that mark through the bend.
            Controls::acceleration = run.Speed() < 15.0f ? 1.0f : 0.0f;
            run.world.Step();
            // The first 3 s of the turn are left out, so the average covers the settled bend and
            // not the turn-in.
            if (i * kStep < 3.0f) continue;
            const Vector3 v = run.car->rigid->velocity();
            const float yaw = Vector3::Dot(run.car->rigid->angularVelocity(), Vector3::up());
            // Sideways acceleration in a steady bend is yaw rate times ground speed: 0.5 rad/s at
            // 15 m/s gives 7.5 m/s2. Vertical speed is left out, and fabs makes the direction of
            // the turn irrelevant.
            sum += std::fabs(yaw * Vector3(v.x, 0.0f, v.z).magnitude());
            ++samples;
        }
        f.cornering = samples ? sum / float(samples) : 0.0f;
    }
    return f;
}

TEST_F(BuggyTemplateTest, TheFourBuggiesDifferOnTheRoadAsTheirTuningSays) {
    RoadFigures f[cars::kBuggyCount];
    for (int b = 0; b < cars::kBuggyCount; ++b) {
        f[b] = Measure(b);
        std::printf("buggy %d (%s): 0-10 %.2f s, 0-20 %.2f s, top %.1f m/s, cornering %.2f m/s2\n", b,
                    cars::BuggyTunings()[size_t(b)]->character.c_str(), f[b].toTen, f[b].toTwenty, f[b].top, f[b].cornering);
    }
    const RoadFigures &balanced = f[0], &light = f[1], &heavy = f[2], &grippy = f[3];
    // The launch comparison below leans on this: an unreached mark stays at -1, which would pass
    // as a very quick start. Reaching 20 m/s implies that 10 was reached as well.
    for (const RoadFigures& r : f) EXPECT_GT(r.toTwenty, 0.0f);
    EXPECT_LT(light.toTen, balanced.toTen - 0.2f) << "the light one leaves quickest";
    EXPECT_LT(light.top, balanced.top - 2.0f) << "and tops out lowest";
    EXPECT_GT(heavy.top, balanced.top + 3.0f) << "the heavy one is the fastest";
    EXPECT_GT(grippy.cornering, balanced.cornering) << "the grippy one holds the most in a bend";
    EXPECT_GT(grippy.cornering, light.cornering);
    EXPECT_GT(grippy.cornering, heavy.cornering);
    // Honest figures: 0.8 g off the line at most, and every top speed within reach of the AI's.
    for (int b = 0; b < cars::kBuggyCount; ++b) {
        // 10 m/s at 0.8 g takes 10 / 7.848, about 1.27 s; a shorter time means the car pulled
        // harder than that on average.
        EXPECT_GT(f[b].toTen, 10.0f / (0.8f * 9.81f)) << "buggy " << b;
        EXPECT_GT(f[b].top, cars::BuggyTunings()[size_t(b)]->Handling("MAXvehicleSpeed")) << "buggy " << b;
    }
}

}  // namespace
}  // namespace carstest
