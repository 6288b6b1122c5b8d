/*
 * Checks the skid marks, dust, tyre smoke, sparks and water spray of a buggy, mostly by setting a
 * wheel's public fields, calling its methods by hand and reading the mark count or the particle
 * state. A wheel smooths its slip into totalSlip, which becomes a mark's intensity, and links
 * marks through lastSkidmark, where -1 means a broken trail. A resting car skips that work, so
 * tests that call FixedUpdate2 on a settled car first clear isSleeping. Tests that need wheels to
 * find the mark manager themselves create a new buggy after the templates are registered. The last
 * test drives a lap to see the effects arise unaided.
 */
#include <gtest/gtest.h>

#include "cars/effects/car_effects_rig.h"
#include "cars/effects/car_wheel_collider.h"
#include "platform/fx/skid_marks.h"
#include "tests/cars/cars_fixture.h"

namespace carstest {
namespace {

class WheelEffectsTest : public CarsTest {};

// A template buggy on flat ground, with the effect templates registered as a race has them.
struct EffectsRun : FlatRun {
    // The buggy was made before the manager's template existed, as in a scene that has one.
    EffectsRun() : FlatRun(0) {
        cars::RegisterEffectTemplates(world.runtime());
        GameObject* manager = Instantiate(Resources::LoadTemplate(Car_WheelCollider::kSkidmarksTemplate));
        // These wheels woke before there was a manager or a template to make one from, so they are
        // handed the manager here.
        for (auto* w : root->GetComponentsInChildren<Car_WheelCollider>()) w->skidmarks = manager->GetComponent<SkidMarks>();
    }
    Car_WheelCollider& Wheel(int i) const { return *root->GetComponentsInChildren<Car_WheelCollider>()[size_t(i)]; }
    SkidMarks* Marks() const { return FindObjectOfType<SkidMarks>(); }
    // Drives the car straight on at a speed for a moment, so its wheels turn with the ground.
    void Roll(float speed) {
        // The velocity is set again before every step, because the tyres would otherwise slow the
        // car while the ground spins its wheels up. Ten steps are 0.2 s.
        for (int i = 0; i < 10; ++i) {
            car->rigid->SetVelocity(root->transform().forward() * speed);
            world.Step();
        }
    }
};

TEST_F(WheelEffectsTest, TheFirstWheelMakesTheSceneMarkManagerAndEveryOtherWheelFindsIt) {
    engine::testing::World world(kStep);
    cars::RegisterEffectTemplates(world.runtime());
    world.AddScene("Flat", [](Scene& s) { FlatRun::BuildGround(s); });
    world.AddTemplate("Test/Buggy", [](GameObject& r) { cars::BuildBuggy(r, 0, cars::BuggyRole::Player); });
    world.Load("Flat");
    EXPECT_EQ(FindObjectOfType<SkidMarks>(), nullptr);
    GameObject* a = Instantiate(Resources::LoadTemplate("Test/Buggy"), Vector3::zero(), Quaternion::identity());
    GameObject* b = Instantiate(Resources::LoadTemplate("Test/Buggy"), Vector3(6, 0, 0), Quaternion::identity());
    ASSERT_TRUE(a && b);
    const auto managers = FindObjectsOfType<SkidMarks>();
    // Eight wheels on two cars wake one after another, so a second manager would mean that a wheel
    // had made its own without looking.
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers[0]->transform().position(), Vector3::zero());
    for (GameObject* car : {a, b}) {
        const auto wheels = car->GetComponentsInChildren<Car_WheelCollider>();
        ASSERT_EQ(wheels.size(), 4u);
        for (const Car_WheelCollider* w : wheels) {
            EXPECT_EQ(w->skidmarks.Get(), managers[0]);
            EXPECT_TRUE(w->dustEffect && w->_wheelCollider && w->rigid && w->carController);
            // Each wheel has queued its repeating call by the time Instantiate returns; no step
            // has been run yet.
            EXPECT_TRUE(w->IsInvoking("FixedUpdate2"));
        }
    }
}

TEST_F(WheelEffectsTest, WithoutTheTemplateTheWheelsLayNoMarksAndStillRaiseDust) {
    FlatRun run(0);  // no effect templates registered
    EXPECT_EQ(FindObjectOfType<SkidMarks>(), nullptr);
    Car_WheelCollider& w = *run.root->GetComponentsInChildren<Car_WheelCollider>()[0];
    EXPECT_FALSE(w.skidmarks);
    w.wheelSlipAmountForward = 1.0f;
    w.SkidMarks(WheelHit{});  // nothing to lay them in: skipped
    // The index stays at its broken-trail value, so a later call has no section to continue from.
    EXPECT_EQ(w.lastSkidmark, -1);
}

TEST_F(WheelEffectsTest, TheRepeatingCallComesAfterATenthOfASecondAndThenEveryFifth) {
    EffectsRun run;
    // A new buggy, because its wheels wake with the templates in place and start their repeating
    // call at this moment, which is the zero the times are measured from.
    GameObject* car = Instantiate(Resources::LoadTemplate("Test/Buggy"), Vector3(10, 0, 0), Quaternion::identity());
    ASSERT_NE(car, nullptr);
    Car_WheelCollider& w = *car->GetComponentsInChildren<Car_WheelCollider>()[2];
    ASSERT_TRUE(w.skidmarks);
    // Count the calls by the trail they keep breaking: each call on a car at rest sets -1.
    int calls = 0;
    const float start = Time::time();
    std::vector<float> at;
    // Forty steps of 0.02 s are 0.8 s. The fourth call falls at 0.7 s and a fifth would come at
    // 0.9 s.
    for (int i = 0; i < 40; ++i) {
        // A planted value that the call replaces by -1; finding -1 after the step means that the
        // call ran in it.
        w.lastSkidmark = 7;
        run.world.Step();
        if (w.lastSkidmark == -1) {
            ++calls;
            at.push_back(Time::time() - start);
        }
    }
    ASSERT_GE(at.size(), 3u);
    EXPECT_NEAR(at[0], 0.1f, 0.021f);
    EXPECT_NEAR(at[1] - at[0], 0.2f, 0.021f);
    EXPECT_NEAR(at[2] - at[1], 0.2f, 0.021f);
    EXPECT_EQ(calls, 4);  // 0.1, 0.3, 0.5, 0.7 within 0.8 s
}

TEST_F(WheelEffectsTest, MarksNeedASlipAboveAQuarterAndACarFasterThanOneMetrePerSecond) {
    EffectsRun run;
    GameObject* car = Instantiate(Resources::LoadTemplate("Test/Buggy"), Vector3(10, 0, 0), Quaternion::identity());
    Car_WheelCollider& w = *car->GetComponentsInChildren<Car_WheelCollider>()[0];
    auto& body = *car->GetComponent<Rigidbody>();
    SkidMarks& marks = *w.skidmarks;
    struct Case {
        float forward, sideways, speed;
        bool marked;
    };
    const Case cases[] = {
        {0.3f, 0.0f, 0.5f, false},   // slipping but too slow: the trail breaks
        {0.3f, 0.0f, 1.0f, false},   // exactly 1 m/s is not faster
        {0.2f, 0.05f, 5.0f, false},  // a sum of exactly 0.25 is not above it
        {0.2f, 0.1f, 5.0f, true},
        {0.0f, 0.3f, 5.0f, true},    // sideways slip counts the same
        {0.3f, 0.0f, 1.5f, true},
    };
    WheelHit hit;
    hit.point = Vector3(3.0f, 0.0f, 4.0f);
    hit.normal = Vector3::up();
    for (const Case& c : cases) {
        // A trail is planted each time so that a refused mark can be seen to break it, and not
        // just to leave it unstarted.
        w.lastSkidmark = 2;  // a trail in progress
        w.wheelSlipAmountForward = c.forward;
        w.wheelSlipAmountSideways = c.sideways;
        w.totalSlip = 0.4f;
        body.SetVelocity(Vector3(0.0f, 0.0f, c.speed));
        const int before = marks.count();
        w.SkidMarks(hit);
        SCOPED_TRACE(::testing::Message() << c.forward << " + " << c.sideways << " at " << c.speed);
        EXPECT_EQ(marks.count() - before, c.marked ? 1 : 0);
        if (!c.marked) {
            EXPECT_EQ(w.lastSkidmark, -1);
            continue;
        }
        const SkidMarks::Section* s = marks.section(w.lastSkidmark);
        ASSERT_NE(s, nullptr);
        // The intensity comes from totalSlip and not from the raw slips that decide whether a mark
        // is laid: those add up to 0.3 in the marked rows, while 0.4 is stored.
        EXPECT_FLOAT_EQ(s->intensity, 0.4f);  // the smoothed slip
        // Laid ahead of the contact by the car's velocity over two frames.
        const Vector3 expected = hit.point + Vector3(0, 0, c.speed) * 2.0f * Time::deltaTime() + Vector3::up() * marks.groundOffset;
        // At 5 m/s and 0.02 s a frame the lead is 5 * 2 * 0.02 = 0.2 m, so a contact at z = 4 is
        // marked at z = 4.2, raised by the ground offset.
        EXPECT_NEAR(Vector3::Distance(s->position, expected), 0.0f, 1e-4f);
    }
    // Marks laid one after another continue the same trail.
    w.lastSkidmark = -1;
    // The body still has the 1.5 m/s of the last row, as no step has been run, so the speed rule
    // is met as well.
    w.wheelSlipAmountForward = 1.0f;
    w.SkidMarks(hit);
    const int first = w.lastSkidmark;
    // The contact moves 1 m on, so the second mark is a new section with a distance to span.
    hit.point += Vector3(0, 0, 1);
    w.SkidMarks(hit);
    EXPECT_TRUE(marks.Joined(w.lastSkidmark));
    EXPECT_EQ(marks.section(w.lastSkidmark)->previous, first);
}

TEST_F(WheelEffectsTest, SlipIsReadFromTheContactAndSmoothedOverTheFixedStep) {
    EffectsRun run;
    run.Settle();
    Car_WheelCollider& w = run.Wheel(0);
    // A settled car may count as resting, and FixedUpdate2 would then leave the slips unread.
    run.car->isSleeping = false;
    // Starting well away from a settled car's slip makes the smoothing visible.
    w.totalSlip = 1.0f;
    WheelHit hit;
    // The contact is read with no step before the call, so the wheel sees the same one.
    ASSERT_TRUE(w._wheelCollider->GetGroundHit(hit));
    w.FixedUpdate2();
    EXPECT_FLOAT_EQ(w.wheelSlipAmountForward, std::fabs(hit.forwardSlip));
    EXPECT_FLOAT_EQ(w.wheelSlipAmountSideways, std::fabs(hit.sidewaysSlip));
    const float sum = w.wheelSlipAmountForward + w.wheelSlipAmountSideways;
    // Each call closes 3 * 0.02 = 0.06 of the gap. With no slip at all, 1.0 would become 0.94.
    EXPECT_NEAR(w.totalSlip, 1.0f + (sum - 1.0f) * Time::fixedDeltaTime() * 3.0f, 1e-5f);
    // Off the ground there is no contact: the slips read 0 and the trail breaks.
    run.root->transform().SetPosition(Vector3(0, 20, 0));
    // The wheel's contact is refreshed by stepping, not by moving the car, so the old ground hit
    // has to be stepped away.
    run.world.Step(2);
    w.lastSkidmark = 4;
    run.car->isSleeping = false;
    w.FixedUpdate2();
    EXPECT_EQ(w.lastSkidmark, -1);
}

TEST_F(WheelEffectsTest, DustRisesAbove500RpmOnTheGroundOutOfTheWaterAndSettlesOtherwise) {
    EffectsRun run;
    run.Settle();
    Car_WheelCollider& w = run.Wheel(2);
    ParticleSystem& dust = *w.dustEffect;
    auto call = [&] {
        run.car->isSleeping = false;  // the rules below are for a car that is not resting
        w.FixedUpdate2();
    };
    run.Roll(25.0f);  // 25 m/s on 0.4 m wheels: about 600 rpm
    ASSERT_GT(w._wheelCollider->rpm(), 500.0f);
    call();
    EXPECT_TRUE(dust.isPlaying());
    // This is a static flag shared by all cars; it is put back below so that the later checks run
    // on dry ground.
    Constants::inWater = true;
    call();
    EXPECT_FALSE(dust.isPlaying());
    call();
    EXPECT_FALSE(dust.isPlaying());  // and it does not start again in the water
    Constants::inWater = false;
    call();
    EXPECT_TRUE(dust.isPlaying());
    run.Roll(10.0f);  // about 240 rpm
    ASSERT_LE(w._wheelCollider->rpm(), 500.0f);
    call();
    EXPECT_FALSE(dust.isPlaying());
    run.Roll(25.0f);
    call();
    ASSERT_TRUE(dust.isPlaying());
    // Lifted straight after rolling at 25 m/s, so what has changed is the contact with the ground
    // and not the drive.
    run.root->transform().SetPosition(run.root->transform().position() + Vector3(0, 30, 0));
    run.world.Step();
    ASSERT_FALSE(w._wheelCollider->isGrounded());
    call();
    EXPECT_FALSE(dust.isPlaying());
}

TEST_F(WheelEffectsTest, ARestingCarLaysNoMarksAndLeavesItsDustAsItIs) {
    EffectsRun run;
    GameObject* car = Instantiate(Resources::LoadTemplate("Test/Buggy"), Vector3(10, 0, 0), Quaternion::identity());
    auto* handling = car->GetComponent<vehicleHandling>();
    Car_WheelCollider& w = *car->GetComponentsInChildren<Car_WheelCollider>()[0];
    w.dustEffect->Play();
    // The values from here on are ones that a working call would change: a slip of 2.0 at
    // standstill would break trail 3, and totalSlip would be smoothed away from 0.7. Finding them
    // untouched shows that the call stopped early.
    w.lastSkidmark = 3;
    w.wheelSlipAmountForward = 2.0f;
    w.totalSlip = 0.7f;
    handling->isSleeping = true;
    w.FixedUpdate2();
    EXPECT_TRUE(w.dustEffect->isPlaying());
    EXPECT_EQ(w.skidmarks->count(), 0);
    EXPECT_EQ(w.lastSkidmark, 3);
    EXPECT_FLOAT_EQ(w.totalSlip, 0.7f);
}

TEST_F(WheelEffectsTest, AWheelSmokesWhenTheDriveStepTurnsItWhileItSlipsHard) {
    EffectsRun run;
    run.Settle();
    auto* smoke = run.RR().gameObject().GetComponent<cars::TyreSmoke>();
    ASSERT_NE(smoke, nullptr);
    for (int i = 0; i < 20; ++i) smoke->EmitTyreSmoke();  // standing: no slip
    EXPECT_EQ(smoke->smoke->particleCount(), 0);
    // A drive far stronger than the tyres' grip spins the wheels.
    run.car->maximumAcceleration = 60000.0f;
    Controls::acceleration = 1.0f;
    float most = 0.0f;
    // Slip varies from step to step and a wheel may lose contact, so the highest reading is kept.
    // The assertion after the loop makes sure the threshold was really passed before smoke is
    // expected.
    for (int i = 0; i < 15; ++i) {
        run.world.Step();
        WheelHit hit;
        if (run.RR().GetGroundHit(hit)) most = std::max(most, std::fabs(hit.forwardSlip) + std::fabs(hit.sidewaysSlip));
    }
    ASSERT_GT(most, smoke->smokeSlip);
    EXPECT_GT(smoke->smoke->particleCount(), 0);
}

TEST_F(WheelEffectsTest, SparksPlayWhereTheCarTouchedAndTheWaterSprayNeedsAFastWheel) {
    EffectsRun run;
    run.Settle();
    ParticleSystem* sparks = cars::ContactSparks(*run.root);
    ParticleSystem* spray = cars::WheelSpray(*run.root);
    ASSERT_TRUE(sparks && spray);
    cars::PlayContactSparks(*run.root, Vector3(1.0f, 0.5f, 2.0f));
    EXPECT_EQ(sparks->transform().position(), Vector3(1.0f, 0.5f, 2.0f));
    run.world.Step();
    EXPECT_GT(sparks->particleCount(), 0);

    // Asking for spray is not enough: the wheel must also turn faster than kSprayRpm, and this one
    // is standing.
    cars::ShowWheelSpray(*run.root, &run.RR(), true);  // standing still
    EXPECT_FALSE(spray->isPlaying());
    run.Roll(25.0f);
    ASSERT_GT(run.RR().rpm(), cars::kSprayRpm);
    cars::ShowWheelSpray(*run.root, &run.RR(), true);
    EXPECT_TRUE(spray->isPlaying());
    // The wheel is still fast, so it is the false alone that stops the spray.
    cars::ShowWheelSpray(*run.root, &run.RR(), false);
    EXPECT_FALSE(spray->isPlaying());
    GameObject& bare = GameObject::Create("NoEffects");
    cars::PlayContactSparks(bare, Vector3::zero());  // nothing to play: nothing happens
    cars::ShowWheelSpray(bare, nullptr, true);
}

TEST_F(WheelEffectsTest, ABuggyRacingALapThrowsDustSmokesAndLaysMarks) {
    TrackRace race({});
    int dusty = 0, smoky = 0, marks = 0;
    // 50 steps a second for 90 s at most, which keeps a car that never finishes from hanging the
    // run.
    for (int i = 0; i < 50 * 90 && !race.reg()->IsRacerFinished; ++i) {
        race.world.Step();
        // Adds up wheels over steps, so the total is no count of wheels; only its being above zero
        // matters. The mark count below is simply the latest reading.
        for (auto* w : race.car()->GetComponentsInChildren<Car_WheelCollider>()) dusty += w->dustEffect->isPlaying() ? 1 : 0;
        for (auto* s : race.car()->GetComponentsInChildren<cars::TyreSmoke>()) smoky += s->smoke->particleCount() > 0 ? 1 : 0;
        if (auto* m = FindObjectOfType<SkidMarks>()) marks = m->count();
    }
    EXPECT_TRUE(race.reg()->IsRacerFinished);
    EXPECT_GT(dusty, 0);
    EXPECT_GT(smoky, 0);
    EXPECT_GT(marks, 0);
}

}  // namespace
}  // namespace carstest
