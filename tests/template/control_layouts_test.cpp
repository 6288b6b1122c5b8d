// The control layouts: which items each shows, where throttle and brake go, the driving flags it
// sets, the mirrored positions, and the layout editor's boxes.
#include <string>

#include "touch_fixture.h"

namespace touchtest {
namespace {

using Layout = GlidepadManager::eControlTemplate;
using ControlLayoutsTest = TouchFixture;

// The cases run one after another on the same manager, so each switch also has to undo the one
// before: the throttle hidden by BrakeWheel_Steer must return for ThrottleBrake2Tilt_Steer, and
// ShifterOnly must clear the wheel steering left on by the row above it.
TEST_F(ControlLayoutsTest, EachLayoutShowsItsItemsAndSetsItsFlags) {
    struct Case {
        Layout layout;
        bool throttle, brake, steer, wheel, shift;
        // Checked even where the item is hidden. The brake, for example, moves to 0.75 when it is
        // the only pedal and to 0.15 when it sits on the other side from the throttle.
        float throttleX, brakeX;
        // auto throttle, auto brake, auto gear, tilt, wheel steer, button steer
        bool flags[6];
    };
    const Case cases[] = {
        {Layout::ThrottleTilt_Steer, true, false, false, false, false, 0.75f, 0.616f, {false, true, true, true, false, false}},
        {Layout::ThrottleButton_Steer, true, false, true, false, false, 0.75f, 0.616f, {false, true, true, false, false, true}},
        {Layout::BrakeWheel_Steer, false, true, false, true, false, 0.75f, 0.75f, {true, false, true, false, true, false}},
        {Layout::ThrottleBrake2Tilt_Steer, true, true, false, false, false, 0.75f, 0.15f, {false, false, true, true, false, false}},
        {Layout::ThrottleBrakeWheel_Steer, true, true, false, true, false, 0.84f, 0.616f, {false, false, true, false, true, false}},
        {Layout::ShifterOnly, false, false, false, false, true, 0.84f, 0.616f, {true, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        manager->SwitchTemplate(c.layout);
        EXPECT_EQ(throttle->gameObject().activeSelf(), c.throttle);
        EXPECT_EQ(brake->gameObject().activeSelf(), c.brake);
        EXPECT_EQ(steerLeft->gameObject().activeSelf(), c.steer);
        EXPECT_EQ(steerRight->gameObject().activeSelf(), c.steer);
        EXPECT_EQ(wheel->gameObject().activeSelf(), c.wheel);
        EXPECT_EQ(shiftUp->gameObject().activeSelf(), c.shift);
        EXPECT_FLOAT_EQ(throttle->transform().position().x, c.throttleX);
        EXPECT_FLOAT_EQ(brake->transform().position().x, c.brakeX);
        EXPECT_FLOAT_EQ(steerLeft->transform().position().x, 0.07f);
        // The third number is the width, which orders overlapping pictures.
        EXPECT_FLOAT_EQ(wheel->transform().position().z, 200.0f);
        // The order here must match that of Case::flags, since the two are compared index by index
        // and a failure prints only the index.
        const bool got[6] = {manager->EnableAutoThrottle(), manager->EnableAutoBrake(), manager->EnableAutoGear(),
                             manager->EnableTiltSteer(), manager->EnableTouchWheelSteer(), manager->EnableButtonSteer()};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], c.flags[i]) << "flag " << i;
    }
}

TEST_F(ControlLayoutsTest, HideAllAndUnknownValuesKeepTheFlags) {
    manager->SwitchTemplate(Layout::ThrottleButton_Steer);
    manager->SwitchTemplate(Layout::HideAll);
    EXPECT_FALSE(throttle->gameObject().activeSelf());
    EXPECT_FALSE(steerLeft->gameObject().activeSelf());
    // The flags are still those of ThrottleButton_Steer: HideAll takes the items off the screen
    // but does not change how the car is steered or braked.
    EXPECT_TRUE(manager->EnableButtonSteer());
    EXPECT_TRUE(manager->EnableAutoBrake());

    // Brings the items back first, so that the unknown value has something visible to preserve.
    manager->SwitchTemplate(Layout::ThrottleButton_Steer);
    manager->SwitchTemplate(static_cast<Layout>(55));
    // The unknown number is stored as it is, while items and flags stay those of the last layout
    // that was recognised.
    EXPECT_EQ(static_cast<int>(manager->ControlTemplate), 55);
    EXPECT_TRUE(throttle->gameObject().activeSelf());
    EXPECT_TRUE(manager->EnableButtonSteer());
}

TEST_F(ControlLayoutsTest, FlippedPositionsMirrorAboutTheCentreAndSwapPairs) {
    // At this width the 100 pixel item takes up 0.1 of the screen, which gives round numbers
    // below.
    Screen::SetSize(1000, 600);
    world.Step();
    manager->FlipPositions = true;
    const Velomark::LayoutPosition flipped = manager->FlipPosition({0.07f, 0.08f, 100.0f, 200.0f});
    // x marks the left edge, so mirroring subtracts the width as well: 1 - 0.07 - 100 / 1000 =
    // 0.83. The height is not mirrored.
    EXPECT_NEAR(flipped.x, 0.83f, 1e-6f);
    EXPECT_FLOAT_EQ(flipped.y, 0.08f);

    manager->SwitchTemplate(Layout::ThrottleBrakeButton_Steer);
    // Steer left takes steer right's place (E), mirrored.
    EXPECT_NEAR(steerLeft->transform().position().x, 1.0f - 0.163f - 0.1f, 1e-6f);
    EXPECT_NEAR(steerRight->transform().position().x, 0.83f, 1e-6f);
}

TEST_F(ControlLayoutsTest, EditorDrawsEachShownPositionWithItsLabel) {
    manager->EnableEditControlPositions = true;
    // A position switched off gets no box, so it is missing from the count of ten below.
    manager->showPosition[GlidepadManager::B2] = false;
    manager->positions[GlidepadManager::J].x = 3.0f;  // held to the screen's span
    world.Step();
    std::vector<GuiDrawCommand> boxes;
    for (const auto& c : GUI::LastFrame()) {
        // rfind with a start of 0 tests only the beginning of the text, so this keeps the position
        // boxes and passes over whatever else was drawn in the frame.
        if (c.kind == GuiDrawCommand::Kind::Box && c.text.rfind("Position ", 0) == 0) boxes.push_back(c);
    }
    ASSERT_EQ(boxes.size(), 10u);
    EXPECT_EQ(boxes[0].text, "Position A\r\nThrottle\r\n0.84-0.08");
    EXPECT_FLOAT_EQ(boxes[0].rect.x, 0.84f * 1280.0f);
    // Layout heights count up from the bottom of the screen and GUI rectangles down from the top,
    // so the box's own height comes off too: 720 - 200 - 57.6 = 462.4.
    EXPECT_FLOAT_EQ(boxes[0].rect.y, 720.0f - 200.0f - 0.08f * 720.0f);
    EXPECT_EQ(boxes[1].text, "Position B1\r\nBrake\r\n0.616-0.08");
    EXPECT_EQ(boxes.back().text, "Position J\r\n(Misc Button 2)\r\n1-0.517");
    // The 3.0 set above is held to 1, both in the label and in the rectangle, which puts the box's
    // left edge at the right border of the screen.
    EXPECT_FLOAT_EQ(boxes.back().rect.x, 1280.0f);
}

}  // namespace
}  // namespace touchtest
