// The immediate-mode interface's recorded frame: groups offset what they hold, a rotation about
// a pivot lasts until the saved matrix is put back, skins pick a style by name, depth orders.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/log.h"
#include "platform/core/testing/world.h"
#include "platform/ui/gui.h"

namespace {

using namespace engine;

// Tests draw through one route: Draw stores a lambda in the scene's Drawer, steps the world one
// frame so that OnGUI runs it, and hands back the commands from GUI::LastFrame(). The checks
// compare those recorded rectangles, styles, rotations and texts with what was asked for. Draw
// returns a reference rather than a copy, so each test reads a frame before it draws the next.
class Drawer : public Behaviour {
public:
    std::function<void()> draw;
    void OnGUI() override {
        // Calling an empty std::function throws, so a frame that runs before the first Draw has to
        // skip it.
        if (draw) draw();
    }
};

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.AddScene("Gui", [this](Scene&) { drawer = &GameObject::Create("Drawer").AddComponent<Drawer>(); });
        // The scene builder sets drawer only when it runs, so a failed load must stop the test
        // here, before Draw dereferences the pointer.
        ASSERT_TRUE(world.Load("Gui"));
    }
    const std::vector<GuiDrawCommand>& Draw(std::function<void()> f) {
        drawer->draw = std::move(f);
        world.Step();
        return GUI::LastFrame();
    }
    engine::testing::World world;
    Drawer* drawer = nullptr;
};

TEST_F(GuiTest, GroupsNestAndOffsetTheirContents) {
    const auto& frame = Draw([] {
        GUI::BeginGroup(Rect(100, 50, 800, 160));
        GUI::Box(Rect(10, 10, 150, 150), "a");
        GUI::BeginGroup(Rect(5, 5, 20, 20));
        GUI::Label(Rect(1, 2, 3, 4), "b");
        GUI::EndGroup();
        GUI::EndGroup();
        GUI::Label(Rect(1, 2, 3, 4), "c");
    });
    ASSERT_EQ(frame.size(), 3u);
    // The outer group adds its corner: 100 + 10 = 110 across and 50 + 10 = 60 down.
    EXPECT_EQ(frame[0].rect.x, 110.0f);
    EXPECT_EQ(frame[0].rect.y, 60.0f);
    // Nested offsets add up: 100 + 5 + 1 = 106 and 50 + 5 + 2 = 57.
    EXPECT_EQ(frame[1].rect.x, 106.0f);
    EXPECT_EQ(frame[1].rect.y, 57.0f);
    EXPECT_EQ(frame[2].rect.x, 1.0f);
}

TEST_F(GuiTest, UnmatchedGroupsWarnAndDoNotLeakIntoTheNextFrame) {
    LogCapture log;
    Draw([] {
        GUI::EndGroup();
        GUI::BeginGroup(Rect(100, 100, 10, 10));
    });
    // The lambda makes two mistakes, an end with nothing open and a begin that is never closed.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    const auto& frame = Draw([] { GUI::Box(Rect(1, 1, 1, 1), ""); });
    // A group left over from the previous frame would give 101 here.
    EXPECT_EQ(frame[0].rect.x, 1.0f);
}

TEST_F(GuiTest, RotationAboutAPivotLastsUntilTheMatrixIsRestored) {
    const auto& frame = Draw([] {
        GUI::BeginGroup(Rect(10, 20, 100, 100));
        const GuiMatrix saved = GUI::matrix();
        GUI::RotateAroundPivot(30.0f, Vector2(50, 50));
        GUI::Box(Rect(0, 0, 100, 100), "turned");
        GUI::SetMatrix(saved);
        GUI::Box(Rect(0, 0, 100, 100), "straight");
        GUI::EndGroup();
    });
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0].rotation, 30.0f);
    // The pivot is given in group coordinates and recorded with the offset: 10 + 50 = 60 and 20 +
    // 50 = 70.
    EXPECT_EQ(frame[0].pivot, Vector2(60, 70));
    EXPECT_EQ(frame[1].rotation, 0.0f);
}

TEST_F(GuiTest, SkinStylesByNameWithTheBoxStyleForUnknownNames) {
    auto skin = std::make_shared<GuiSkin>();
    // The sizes 11, 30 and the built-in 14 all differ, so a recorded size tells which style was
    // picked.
    skin->box.fontSize = 11.0f;
    GuiStyle big;
    big.fontSize = 30.0f;
    skin->custom["BigButton"] = big;
    const auto& frame = Draw([skin] {
        // Drawn before SetSkin, so it keeps the built-in style although the same frame sets a skin
        // later.
        GUI::Box(Rect(0, 0, 1, 1), "built-in");
        GUI::SetSkin(skin);
        GUI::Box(Rect(0, 0, 1, 1), "big", "BigButton");
        GUI::Box(Rect(0, 0, 1, 1), "unknown", "NoSuchStyle");
    });
    ASSERT_EQ(frame.size(), 3u);
    EXPECT_EQ(frame[0].style.fontSize, 14.0f);
    EXPECT_EQ(frame[1].style.fontSize, 30.0f);
    EXPECT_EQ(frame[2].style.fontSize, 11.0f);
    // The skin is for the frame it was set in.
    const auto& next = Draw([] { GUI::Box(Rect(0, 0, 1, 1), "again"); });
    EXPECT_EQ(next[0].style.fontSize, 14.0f);
}

TEST_F(GuiTest, LowerDepthIsPaintedLast) {
    const auto& frame = Draw([] {
        // The calls go front, back, middle, so neither call order nor its reverse could pass for
        // sorting by depth.
        GUI::SetDepth(-5);
        GUI::Label(Rect(), "front");
        GUI::SetDepth(5);
        GUI::Label(Rect(), "back");
        GUI::SetDepth(0);
        GUI::Label(Rect(), "middle");
    });
    ASSERT_EQ(frame.size(), 3u);
    EXPECT_EQ(frame[0].text, "back");
    EXPECT_EQ(frame[1].text, "middle");
    EXPECT_EQ(frame[2].text, "front");
}

}  // namespace
