// The tracks' lights and signs: running arrow lights, scrolling arrow panels, head-lamp zones,
// switch groups, and the props that spin on their own.
#include <cmath>

#include "cars/effects/car_flames_and_lights.h"
#include "platform/render/renderers.h"
#include "scenery/life/spinners.h"
#include "scenery/life/track_lights.h"
#include "scenery_fixture.h"

namespace scenerytest {
namespace {

using Velomark::ArrowPanelAnimation;
using Velomark::ArrowsOnOff;
using Velomark::LightOnOff;

class TrackLightsTest : public SceneryTest {
protected:
    // An arrow sign whose lamp is its child "Lamp".
    GameObject& Arrow(const std::string& name) {
        GameObject& arrow = Make(name);
        // The name matters: Lit looks the lamp up by it.
        GameObject& lamp = GameObject::Create("Lamp");
        lamp.transform().SetParent(&arrow.transform(), false);
        arrow.AddComponent<LightOnOff>().Lights.emplace_back(&lamp);
        return arrow;
    }
    // Reads the lamp's own active flag. Find is not checked, so this is only for arrows made by
    // Arrow.
    static bool Lit(const GameObject& arrow) { return arrow.transform().Find("Lamp")->gameObject().activeSelf(); }
};

TEST_F(TrackLightsTest, AGroupOfThreeLightsArrows123123AtHalfSecondSteps) {
    GameObject& a1 = Arrow("A1");
    GameObject& a2 = Arrow("A2");
    GameObject& a3 = Arrow("A3");
    auto& arrows = Make("Arrows").AddComponent<ArrowsOnOff>();
    arrows.arrowGroups.push_back({{&a1, &a2, &a3}});
    // Two full rounds and the start of a third, so the wrap from the last arrow back to the first
    // is seen twice.
    const GameObject* expected[] = {&a1, &a2, &a3, &a1, &a2, &a3, &a1};
    world.Step();
    for (const GameObject* lit : expected) {
        SCOPED_TRACE(lit->name());
        // Checks the dark arrows too, so exactly one of the three may be lit at a time.
        for (const GameObject* a : {&a1, &a2, &a3}) EXPECT_EQ(Lit(*a), a == lit) << a->name();
        world.RunFor(0.5f);
    }
}

TEST_F(TrackLightsTest, LampsStartOffAndAnArrowWithoutALampSwitchIsLeftOut) {
    GameObject& lone = Arrow("Lone");
    world.Step();
    // The lamp object was created active, so the switch itself must have turned it off by the end
    // of the first step.
    EXPECT_FALSE(Lit(lone));
    // The method is found by its name as a string, so renaming it would still compile and only
    // show up here.
    lone.SendMessage("TurnLightOn");
    EXPECT_TRUE(Lit(lone));
    lone.SendMessage("TurnLightOff");
    EXPECT_FALSE(Lit(lone));

    LogCapture log;
    GameObject& a1 = Arrow("B1");
    GameObject& plain = Make("Plain");
    GameObject& a2 = Arrow("B2");
    auto& arrows = Make("Arrows").AddComponent<ArrowsOnOff>();
    // Four entries, of which one has no switch and one is null. The empty group added next must
    // not disturb this one.
    arrows.arrowGroups.push_back({{&a1, &plain, nullptr, &a2}});
    arrows.arrowGroups.push_back({});
    world.Step();
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "an arrow of group 0 ('Plain') has no LightOnOff; it is left out"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "an arrow of group 0 is missing; it is left out"));
    // The two real arrows run as a group of two.
    EXPECT_TRUE(Lit(a1));
    // Left-out arrows must not keep a time slot. If they did, B2 in fourth place would light after
    // 1.5 s instead of 0.5 s.
    world.RunFor(0.5f);
    EXPECT_TRUE(Lit(a2));
    EXPECT_FALSE(Lit(a1));
    world.RunFor(0.5f);
    EXPECT_TRUE(Lit(a1));
}

TEST_F(TrackLightsTest, APanelScrollsItsTextureWithTimeAndTheOtherWayToTheLeft) {
    for (bool left : {false, true}) {
        SCOPED_TRACE(left ? "to the left" : "to the right");
        GameObject& panel = Make("Panel");
        panel.AddComponent<MeshFilter>();
        auto& r = panel.AddComponent<MeshRenderer>();
        auto shared = Material::Create("chevrons", ShaderKind::Unlit);
        // The y offset is not zero, so the later check can tell that scrolling changes x and
        // leaves y alone.
        shared->mainTextureOffset = Vector2(0.0f, 0.25f);
        r.SetSharedMaterial(shared);
        auto& scroll = panel.AddComponent<ArrowPanelAnimation>();
        scroll.AnimationSpeed = 0.5f;
        scroll.ToLeft = left;
        // Time passes before the start on purpose. The offset follows the total game time, not the
        // time since the start: on the first pass it is near 2 s x 0.5 = 1.0, where counting from
        // the start would give 0.5. It is not wrapped into the range 0 to 1.
        world.RunFor(1.0f);
        EXPECT_FLOAT_EQ(r.sharedMaterial()->mainTextureOffset.x, 0.0f) << "still until started";
        scroll.StartAnimation = true;
        world.RunFor(1.0f);
        const float expected = Time::time() * 0.5f * (left ? -1.0f : 1.0f);
        // The tolerance is just over one 0.02 s frame of scrolling at this speed.
        EXPECT_NEAR(scroll.offset, expected, 0.5f * 0.021f);
        EXPECT_NEAR(r.sharedMaterial()->mainTextureOffset.x, scroll.offset, 1e-6f);
        EXPECT_FLOAT_EQ(r.sharedMaterial()->mainTextureOffset.y, 0.25f);
        // The renderer's own copy moves; the shared material stays for other panels.
        EXPECT_FLOAT_EQ(shared->mainTextureOffset.x, 0.0f);
        Destroy(panel);
        world.Step();
    }
    LogCapture log;
    Make("Bare").AddComponent<ArrowPanelAnimation>().StartAnimation = true;
    world.RunFor(0.5f);
    // The component ran for 25 frames without a renderer, yet warns once rather than on each
    // frame.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "ArrowPanelAnimation on 'Bare': no renderer"));
}

TEST_F(TrackLightsTest, ACarsHeadLampsComeOnInsideAZoneAndGoOffAsItLeaves) {
    GameObject& zone = Make("Zone", Vector3(0, 0, 20));
    auto& box = zone.AddComponent<BoxCollider>();
    // Centred at z = 20 and 10 long, the zone covers z = 15 to 25.
    box.size = Vector3(12, 6, 10);
    box.SetTrigger(true);
    zone.AddComponent<Velomark::ToggleHeadlights>();

    GameObject& car = Make("Car", Vector3(0, 1, 0));
    auto& body = car.AddComponent<Rigidbody>();
    // There is no ground in this scene. With gravity the car would drop more than 12 m in 1.6 s
    // and miss the zone, which reaches down only to y = -3.
    body.SetUseGravity(false);
    GameObject& chassis = GameObject::Create("Chassis");
    chassis.transform().SetParent(&car.transform(), false);
    chassis.AddComponent<BoxCollider>().size = Vector3(2, 1, 4);
    GameObject& lamps = GameObject::Create("Lamps");
    lamps.transform().SetParent(&car.transform(), false);
    lamps.SetActive(false);
    // The lamp script sits on the car's root while the collider is on its child, so the zone has
    // to get from the part that touches it to the car.
    car.AddComponent<HeadLightsScript>().Lights.emplace_back(&lamps);
    body.SetVelocity(Vector3(0, 0, 10));
    // At 10 units a second the car is at z = 16 and its nose at 18. By 3.0 s it is at z = 30 with
    // its tail at 28, clear of the zone.
    world.RunFor(1.6f);  // the nose is well inside
    EXPECT_TRUE(lamps.activeSelf());
    world.RunFor(1.4f);  // past the far side
    EXPECT_FALSE(lamps.activeSelf());
}

TEST_F(TrackLightsTest, ASwitchGroupSetsItsObjectsWhenItIsMade) {
    for (bool on : {true, false}) {
        GameObject& a = Make("A");
        GameObject& b = Make("B");
        a.SetActive(!on);
        GameObject& holder = Make("Switch");
        // Kept inactive while the fields are filled, so that activating it runs the switch with
        // its objects already in place. No step is needed, and the null entry must be passed over.
        holder.SetActive(false);
        auto& sw = holder.AddComponent<Velomark::SwitchOnOff>();
        sw.SwitchOn = on;
        sw.objects = {&a, &b, nullptr};
        holder.SetActive(true);
        EXPECT_EQ(a.activeSelf(), on);
        EXPECT_EQ(b.activeSelf(), on);
    }
}

TEST_F(TrackLightsTest, SpinnersTurnAtTheirRates) {
    GameObject& sign = Make("Sign");
    sign.transform().SetEulerAngles(Vector3(0, 30, 0));
    sign.AddComponent<Velomark::Rotate>();
    GameObject& wheel = Make("Wheel");
    wheel.AddComponent<Velomark::SimpleRotation>().speed = 45.0f;
    GameObject& tyre = Make("Tyre", Vector3(3, 1, 0));
    tyre.AddComponent<Velomark::TyreRotate>();
    world.Step();  // starts
    // Taken after the starting step, so the 50 degrees expected over the next 0.5 s, 100 a second,
    // do not depend on the first frame.
    const float yaw0 = sign.transform().eulerAngles().y;
    world.RunFor(0.5f);
    // Adding 360 before the remainder keeps the difference positive when the yaw wraps: from 350
    // to 40 gives 50, not -310.
    EXPECT_NEAR(std::fmod(sign.transform().eulerAngles().y - yaw0 + 360.0f, 360.0f), 50.0f, 0.05f);
    const float z = wheel.transform().localEulerAngles().z;
    EXPECT_NEAR(z, std::fmod(45.0f * Time::time(), 360.0f), 0.05f);
    // About the world's forward axis, through its own position (it stays where it is).
    EXPECT_EQ(tyre.transform().position(), Vector3(3, 1, 0));
    const float roll = tyre.transform().eulerAngles().z;
    // The two frame terms cancel, so the expected roll is simply 90 degrees for each second of
    // game time.
    EXPECT_NEAR(roll, 90.0f * (Time::time() - kFrame) + 90.0f * kFrame, 0.1f);
    EXPECT_NEAR(tyre.transform().eulerAngles().y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace scenerytest
