// The touch bank's five slots, and the buttons that follow a slot: press on a still finger, a
// slide-off that keeps the press, one-shot and toggle buttons that fire once per touch.
#include "touch_fixture.h"

namespace touchtest {
namespace {

using State = Velomark::TouchItemBase::ButtonTouchState;

using TouchBankTest = TouchFixture;

// Five touches fill the bank, and the sixth must be kept waiting, neither dropped nor put over a
// touch that is still held.
TEST_F(TouchBankTest, SixthTouchWaitsForAFreeSlot) {
    int ids[5];
    for (int i = 0; i < 5; ++i) ids[i] = input().BeginTouch(Vector2(600.0f + 10.0f * static_cast<float>(i), 400.0f));
    world.Step();
    const int sixth = input().BeginTouch(Vector2(900.0f, 500.0f));
    world.Step();
    for (const auto& slot : manager->TouchBank) EXPECT_NE(slot.ID, sixth);

    // The third touch began at 600 + 10 x 2 = 620, so it ends where it started.
    input().EndTouch(ids[2], Vector2(620.0f, 400.0f));
    world.Step(2);  // the ended touch is reported once, then its slot is freed
    for (const auto& slot : manager->TouchBank) EXPECT_NE(slot.ID, sixth);
    world.Step();  // and the waiting touch takes it the frame after
    bool taken = false;
    // Any slot will do, but it must carry the new touch's own position and not the one its last
    // user left.
    for (const auto& slot : manager->TouchBank) taken = taken || (slot.ID == sixth && slot.Position == Vector2(900.0f, 500.0f));
    EXPECT_TRUE(taken);
}

TEST_F(TouchBankTest, FreedSlotIsResetAndPhasesFollowTheScreen) {
    const int id = input().BeginTouch(Vector2(100.0f, 100.0f));
    world.Step();
    ASSERT_EQ(manager->TouchBank[0].ID, id);
    EXPECT_EQ(manager->TouchBank[0].Phase, 0);
    input().MoveTouch(id, Vector2(130.0f, 90.0f));
    world.Step();
    EXPECT_EQ(manager->TouchBank[0].Phase, 1);
    // The delta is the new position less the old one: 130 - 100 = 30 and 90 - 100 = -10.
    EXPECT_EQ(manager->TouchBank[0].PositionDelta, Vector2(30.0f, -10.0f));
    input().EndTouch(id, Vector2(130.0f, 90.0f));
    world.Step(2);
    EXPECT_EQ(manager->TouchBank[0].ID, -1);
    // A free slot rests at ID -1, phase 3 and position zero, so the ID is what marks it as empty.
    EXPECT_EQ(manager->TouchBank[0].Phase, 3);
    EXPECT_EQ(manager->TouchBank[0].Position, Vector2());
}

TEST_F(TouchBankTest, ButtonPressedByAStillFingerStaysPressedWhenItSlidesOff) {
    const int id = input().BeginTouch(Centre(*throttle));
    world.Step(2);  // began, then stationary
    EXPECT_TRUE(throttle->IsPressed());
    EXPECT_EQ(throttle->ButtonState, State::Pressed);
    EXPECT_FLOAT_EQ(throttle->ButtonTexture->color.a, 1.0f);

    // Once pressed, the button follows its touch and not the finger's place, so it holds until
    // that touch ends.
    input().MoveTouch(id, Vector2(10.0f, 700.0f));
    world.Step(3);
    EXPECT_TRUE(throttle->IsPressed());
    input().EndTouch(id, Vector2(10.0f, 700.0f));
    world.Step(2);
    EXPECT_FALSE(throttle->IsPressed());
    EXPECT_EQ(throttle->ButtonState, State::Released);
    EXPECT_FLOAT_EQ(throttle->ButtonTexture->color.a, 0.25f);
    EXPECT_FALSE(brake->IsPressed());
}

TEST_F(TouchBankTest, OneShotButtonFiresOncePerTouch) {
    throttle->OneShot = true;
    const int id = input().BeginTouch(Centre(*throttle));
    int pressedFrames = 0;
    for (int i = 0; i < 10; ++i) {
        // The finger stays down for all ten frames. Counting the pressed ones proves a single
        // firing without fixing which frame it falls in.
        world.Step();
        if (throttle->IsPressed()) ++pressedFrames;
    }
    EXPECT_EQ(pressedFrames, 1);
    EXPECT_EQ(throttle->ButtonState, State::Released);

    input().EndTouch(id, Centre(*throttle));
    world.Step(3);
    input().BeginTouch(Centre(*throttle));
    // The press shows on the second frame, once the finger is still, and lasts one frame for a
    // one-shot button, so the number of steps matters here.
    world.Step(2);
    EXPECT_TRUE(throttle->IsPressed());
}

TEST_F(TouchBankTest, ToggleButtonFlipsOncePerTouchAndSwapsItsPicture) {
    manager->SwitchTemplate(GlidepadManager::eControlTemplate::ShifterOnly);
    // The cast is valid only because the fixture builds shiftUp as a toggle button; the other
    // buttons are plain ones.
    auto& toggle = static_cast<Velomark::TouchToggleButton&>(*shiftUp);
    // Two separate textures let the pointer comparisons below tell which picture is shown.
    auto on = std::make_shared<Texture>();
    auto off = std::make_shared<Texture>();
    toggle.ToggledTexture = on;
    toggle.ReleasedTexture = off;
    world.Step();

    const int id = input().BeginTouch(Centre(toggle));
    int pressedFrames = 0;
    for (int i = 0; i < 8; ++i) {
        world.Step();
        if (toggle.IsPressed()) ++pressedFrames;
    }
    // The press lasts one frame, while the toggled state outlives it until another touch flips it
    // back.
    EXPECT_EQ(pressedFrames, 1);
    EXPECT_TRUE(toggle.IsToggled());
    EXPECT_EQ(toggle.ButtonTexture->texture, on);

    input().EndTouch(id, Centre(toggle));
    world.Step(3);
    input().BeginTouch(Centre(toggle));
    world.Step(4);
    EXPECT_FALSE(toggle.IsToggled());
    EXPECT_EQ(toggle.ButtonTexture->texture, off);
}

TEST_F(TouchBankTest, ItemsAreListedInTheManagersOrder) {
    using Name = Velomark::GlidepadManagerBase::TouchItemName;
    // The fixture fills only seven items, yet the list keeps its full length, so absent ones don't
    // shift the rest.
    ASSERT_EQ(manager->TouchItems().size(), 13u);
    EXPECT_EQ(manager->GetTouchItem(Name::Wheel).component(), wheel);
    EXPECT_EQ(manager->GetTouchItem(Name::Brake).component(), brake);
    EXPECT_EQ(manager->GetTouchItem(Name::ShiftDown).component(), shiftDown);
    // Absent items leave empty entries; an unknown name reads the first entry.
    EXPECT_FALSE(manager->GetTouchItem(Name::PauseMenu));
    // Index 12 would still fit a list of 13, so the fallback to the wheel depends on the name and
    // not on the list's bounds.
    EXPECT_EQ(manager->GetTouchItem(static_cast<Name>(12)).component(), wheel);
}

}  // namespace
}  // namespace touchtest
