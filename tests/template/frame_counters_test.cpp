// The frame counters: they count on unscaled time, so a paused game reads 0 frames of game time
// per second rather than stale text or 0/0, and the info overlay forgets destroyed renderers.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/testing/world.h"
#include "platform/core/time.h"
#include "platform/render/renderers.h"
#include "platform/ui/gui.h"
#include "template/devtools/frame_counters.h"

namespace {

using namespace engine;
using engine::testing::World;

// The scene's builder runs inside Load, so the pointers below stay null until SetUp has loaded it.
// They are plain pointers and do not notice when their object is destroyed.
class FrameCountersTest : public ::testing::Test {
protected:
    explicit FrameCountersTest(float frameTime = 1.0f / 30.0f) : world(frameTime) {}
    void SetUp() override {
        world.AddScene("Counters", [this](Scene&) {
            GameObject& go = GameObject::Create("Counters");
            // Added before FPScount, which looks for a Text on its own object and switches itself
            // off without one.
            text = &go.AddComponent<Text>();
            fpsCount = &go.AddComponent<Velomark::FPScount>();
            getFps = &go.AddComponent<Velomark::GetFPS>();
            // text3 is never filled, so GetFPS runs without a text to write to and the tests read
            // its m_lastFramerate instead.
            getFps->fpsText = text3;
            counter3d = &go.AddComponent<Velomark::FPSCounter_3DText>();
            for (int i = 0; i < 3; ++i) {
                renderers.push_back(&GameObject::Create("Mesh").AddComponent<MeshRenderer>());
            }
            info = &go.AddComponent<Velomark::ShowInfo>();
        });
        ASSERT_TRUE(world.Load("Counters"));
    }

    World world;
    Text* text = nullptr;
    Ref<Text> text3;
    Velomark::FPScount* fpsCount = nullptr;
    Velomark::GetFPS* getFps = nullptr;
    Velomark::FPSCounter_3DText* counter3d = nullptr;
    Velomark::ShowInfo* info = nullptr;
    std::vector<MeshRenderer*> renderers;
};

TEST_F(FrameCountersTest, SteadyThirtyFramesReadThirty) {
    world.RunFor(2.0f);
    EXPECT_EQ(counter3d->m_Text, "30 FPS");
    EXPECT_NEAR(std::stof(text->text), 30.0f, 1e-3f);
    EXPECT_EQ(info->fpsText, "30.00 FPS");
    // The tolerance is wide because this counter's reading may be a frame or two off the true
    // rate.
    EXPECT_NEAR(getFps->m_lastFramerate, 30.0f, 2.5f);
}

TEST_F(FrameCountersTest, PausedGameReadsZeroAndKeepsUpdating) {
    // Running first leaves a reading of 30 in the texts, so the zeros below can only come from
    // updates made during the pause.
    world.RunFor(1.0f);
    Time::SetTimeScale(0.0f);
    // Frames still pass with the time scale at 0; only game time stands still. The 1.1 s give the
    // counters time to refresh.
    world.RunFor(1.1f);
    EXPECT_EQ(text->text, "0");
    EXPECT_EQ(info->fpsText, "0.00 FPS");
    // The unscaled counters go on counting real frames.
    EXPECT_EQ(counter3d->m_Text, "30 FPS");
    EXPECT_NEAR(getFps->m_lastFramerate, 30.0f, 2.5f);
    // The time scale belongs to Time and not to this world, so it is put back for the tests that
    // follow.
    Time::SetTimeScale(1.0f);
}

TEST_F(FrameCountersTest, InfoOverlayHoldsItsRenderersWeakly) {
    // As the window would: each renderer drawn in the frame before.
    auto drawAll = [&](std::initializer_list<int> which) {
        for (int i : which) renderers[static_cast<std::size_t>(i)]->MarkDrawn();
    };
    world.Step();
    drawAll({0, 1, 2});
    world.Step();
    EXPECT_EQ(info->visibleCount, 3);

    Destroy(renderers[1]->gameObject());
    // Index 1 must stay out from here on: its plain pointer refers to a destroyed renderer. Two
    // rounds of drawing and stepping let the destruction pass before the count is read.
    drawAll({0, 2});
    world.Step();
    drawAll({0, 2});
    world.Step();
    EXPECT_EQ(info->visibleCount, 2);
    bool drawn = false;
    // The count must reach the drawn overlay as well as the field.
    for (const auto& c : GUI::LastFrame()) drawn = drawn || c.text == "Total Draw Calls : 2";
    EXPECT_TRUE(drawn);
}

// Built without the fixture, whose scene includes a Text. The log capture starts before the scene
// loads, so it catches the warning whichever step writes it.
TEST(FrameCounterWithoutText, LogsAndSwitchesItselfOff) {
    World world;
    LogCapture log;
    Velomark::FPScount* counter = nullptr;
    world.AddScene("Bare", [&](Scene&) { counter = &GameObject::Create("Bare").AddComponent<Velomark::FPScount>(); });
    ASSERT_TRUE(world.Load("Bare"));
    world.Step(2);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "UtilityFramesPerSecond needs a GUIText component!"));
    // Only the component is switched off, so its pointer can still be read here.
    EXPECT_FALSE(counter->enabled());
}

}  // namespace
