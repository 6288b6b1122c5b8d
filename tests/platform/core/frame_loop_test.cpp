// The outer frame loop: frames or game time asked for, hooks that end a run, and the frame cap
// that ends a run whose game time stands still.
#include <gtest/gtest.h>

#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/testing/world.h"
#include "platform/core/time.h"

using namespace engine;

namespace {

TEST(FrameLoop, GameTimeIsTheGamesClockAndTheCapEndsAFrozenGame) {
    struct Case {
        const char* what;
        float timeScale;
        long frames;
        FrameLoopStop stop;
    };
    // Two game seconds of 0.1 s frames, capped at twice the frames they take at normal speed.
    for (const Case& c : {Case{"normal speed", 1.0f, 20, FrameLoopStop::GameTime},
                          Case{"slowed to half", 0.5f, 40, FrameLoopStop::GameTime},
                          Case{"frozen", 0.0f, 40, FrameLoopStop::FrameCap}}) {
        SCOPED_TRACE(c.what);
        engine::testing::World world;
        Time::SetTimeScale(c.timeScale);
        FrameLimits limits;
        limits.gameSeconds = 2.0;
        limits.frameCap = FrameLimits::CapFor(2.0, 0.1);
        LogCapture log;
        const FrameLoopResult run = FrameLoop{}.Run(world.runtime(), 0.1f, limits);
        EXPECT_EQ(run.frames, c.frames);
        EXPECT_EQ(run.stop, c.stop);
        EXPECT_EQ(log.HasContaining(LogLevel::Warning, "Stopped at the frame cap of 40 frames with 0.00 s of game time "
                                                       "run of the 2.00 s asked for: the game is frozen"),
                  c.stop == FrameLoopStop::FrameCap);
    }
}

TEST(FrameLoop, FramesAndHooksEndTheRunWhereTheySay) {
    engine::testing::World world;
    FrameLimits limits;
    limits.frames = 5;
    EXPECT_EQ(FrameLoop{}.Run(world.runtime(), 0.1f, limits).frames, 5);

    int polled = 0;
    int drawn = 0;
    FrameLoop loop;
    loop.beforeFrame = [&] { return ++polled < 4; };  // the window closes before frame 4
    loop.afterFrame = [&] { return ++drawn < 10; };
    const long before = Time::frameCount();
    FrameLoopResult run = loop.Run(world.runtime(), 0.1f, FrameLimits{});
    EXPECT_EQ(run.frames, 3);
    EXPECT_EQ(run.stop, FrameLoopStop::Hook);
    EXPECT_EQ(Time::frameCount() - before, 3) << "no frame runs after a hook said stop";

    loop.beforeFrame = nullptr;
    drawn = 8;  // the game's own end comes after frame 2
    run = loop.Run(world.runtime(), 0.1f, FrameLimits{});
    EXPECT_EQ(run.frames, 2);
    EXPECT_EQ(run.stop, FrameLoopStop::Hook);
}

}  // namespace
