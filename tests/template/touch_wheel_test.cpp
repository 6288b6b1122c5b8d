// The touch wheel: the finger's angle from straight up about the wheel's centre, held to the
// maximum angle, and the spring back to the centre once the finger is gone.
#include <cmath>

#include "touch_fixture.h"

namespace touchtest {
namespace {

class TouchWheelTest : public TouchFixture {
protected:
    void SetUp() override {
        TouchFixture::SetUp();
        // Whole-pixel placement, so "at the pivot's x" is exact.
        manager->positions[GlidepadManager::F] = {0.25f, 0.25f, 200.0f, 200.0f};
        manager->SwitchTemplate(GlidepadManager::eControlTemplate::ThrottleBrakeWheel_Steer);
        world.Step();
    }
    // The wheel's centre in screen pixels from the bottom-left.
    Vector2 Pivot() const {
        return Vector2(wheel->AlignLeft + wheel->WheelSize.x * 0.5f,
                       static_cast<float>(Screen::height()) - wheel->AlignTop - wheel->WheelSize.y * 0.5f);
    }
};

TEST_F(TouchWheelTest, AngleFollowsTheFinger) {
    struct Case {
        Vector2 offset;  // from the pivot, y up
        float angle;
        int sign;
    };
    const Case cases[] = {
        {{0.0f, 60.0f}, 0.0f, 0},       // straight up
        {{60.0f, 0.0f}, 90.0f, 1},      // right
        {{-60.0f, 0.0f}, -90.0f, -1},   // left
        {{40.0f, 40.0f}, 45.0f, 1},
        {{40.0f, -40.0f}, 105.0f, 1},   // 135 held at the maximum
        {{0.0f, -60.0f}, -105.0f, -1},  // at the pivot's x counts as left
    };
    for (const Case& c : cases) {
        const Vector2 at(Pivot().x + c.offset.x, Pivot().y + c.offset.y);
        const int id = input().BeginTouch(at);
        world.Step(2);
        EXPECT_NEAR(wheel->CurrentAngle(), c.angle, 1e-3f) << at.ToString();
        EXPECT_NEAR(wheel->CurrentFloat(), c.angle / 105.0f, 1e-4f);
        EXPECT_EQ(wheel->CurrentInt(), c.sign);
        EXPECT_TRUE(wheel->IsPressed());
        input().EndTouch(id, at);
        world.Step(200);
    }
}

TEST_F(TouchWheelTest, CentresAtCentreSpeedAndSnapsToZero) {
    const Vector2 at(Pivot().x + 60.0f, Pivot().y);
    const int id = input().BeginTouch(at);
    world.Step(2);
    ASSERT_NEAR(wheel->CurrentAngle(), 90.0f, 1e-3f);
    input().EndTouch(id, at);
    world.Step(2);  // the ended touch still reads where it was; then its slot is free
    const float start = wheel->CurrentAngle();
    world.Step(10);
    // Each frame keeps 1 - CenterSpeed x frame time of the angle.
    EXPECT_NEAR(wheel->CurrentAngle(), start * std::pow(1.0f - 5.0f / 60.0f, 10.0f), 0.01f);
    EXPECT_FALSE(wheel->IsPressed());
    world.Step(120);
    EXPECT_EQ(wheel->CurrentAngle(), 0.0f);
    EXPECT_EQ(wheel->CurrentInt(), 0);
}

TEST_F(TouchWheelTest, SensitivityCurveShapesTheOutputWithTheAnglesSign) {
    wheel->UseSensitivityCurve = true;
    wheel->SensitivityCurve = AnimationCurve({Keyframe(0.0f, 0.0f, 0.0f, 0.0f), Keyframe(1.0f, 1.0f, 2.0f, 2.0f)});
    const Vector2 at(Pivot().x - 60.0f, Pivot().y);
    input().BeginTouch(at);
    world.Step(2);
    const float expected = -wheel->SensitivityCurve.Evaluate(90.0f / 105.0f);
    EXPECT_NEAR(wheel->CurrentFloat(), expected, 1e-4f);
    EXPECT_EQ(wheel->CurrentInt(), -1);
}

TEST_F(TouchWheelTest, DrawsRotatedAboutItsCentreAndRestoresTheMatrix) {
    const Vector2 at(Pivot().x + 60.0f, Pivot().y);
    input().BeginTouch(at);
    world.Step(3);
    const auto& frame = GUI::LastFrame();
    const GuiDrawCommand* drawn = nullptr;
    for (const auto& c : frame) {
        if (c.rect.width == 200.0f && c.rotation != 0.0f) drawn = &c;
    }
    ASSERT_NE(drawn, nullptr);
    EXPECT_NEAR(drawn->rotation, 90.0f, 1e-3f);
    EXPECT_NEAR(drawn->pivot.x, wheel->AlignLeft + 100.0f, 1e-3f);
    EXPECT_NEAR(drawn->pivot.y, wheel->AlignTop + 100.0f, 1e-3f);
    // The buttons drawn after the wheel are not turned.
    for (const auto& c : frame) {
        if (&c != drawn && c.rect.width != 200.0f) {
            EXPECT_EQ(c.rotation, 0.0f);
        }
    }
}

}  // namespace
}  // namespace touchtest
