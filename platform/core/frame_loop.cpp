/*
 * Runs frames until a limit is reached or a hook asks to stop, and reports the reason and the
 * frame count. The limits and beforeFrame are tested ahead of each frame, so a limit already met
 * runs none. With no limits and no hooks the loop does not end by itself.
 */
#include "platform/core/frame_loop.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace engine {

long FrameLimits::CapFor(double gameSeconds, double frameTime) {
    // The negated comparisons also catch NaN. The result 0 means no cap to Run.
    if (!(frameTime > 0.0) || !(gameSeconds > 0.0)) return 0;
    // Twice the frames needed at normal speed, rounded up: 1 s at 0.3 s a frame gives 6.67, so 7.
    // The small subtraction keeps rounding noise just above a whole number from adding a frame.
    return static_cast<long>(std::ceil(2.0 * gameSeconds / frameTime - 1e-6));
}

FrameLoopResult FrameLoop::Run(Runtime& runtime, float dt, const FrameLimits& limits) const {
    FrameLoopResult result;
    for (;;) {
        if (limits.frames && result.frames >= *limits.frames) {
            result.stop = FrameLoopStop::Frames;
            break;
        }
        // Compares with the runtime's own clock, not with time since Run began. The slack lets a
        // sum of frame times that falls just short count as reached.
        if (limits.gameSeconds && runtime.clock.time + Runtime::kTimeSlack >= *limits.gameSeconds) {
            result.stop = FrameLoopStop::GameTime;
            break;
        }
        // Tested last of the limits, so a run that meets its goal on the same frame ends without
        // the warning.
        if (limits.frameCap > 0 && result.frames >= limits.frameCap) {
            result.stop = FrameLoopStop::FrameCap;
            char line[160];
            std::snprintf(line, sizeof line, "Stopped at the frame cap of %ld frames with %.2f s of game time run",
                          limits.frameCap, runtime.clock.time);
            std::string text = line;
            if (limits.gameSeconds) {
                std::snprintf(line, sizeof line, " of the %.2f s asked for", *limits.gameSeconds);
                text += line;
            }
            if (runtime.clock.timeScale == 0.0f) text += ": the game is frozen (time scale 0), so its time stands still";
            Log::Warning(text);
            break;
        }
        if (beforeFrame && !beforeFrame()) {
            result.stop = FrameLoopStop::Hook;
            break;
        }
        runtime.RunFrame(dt);
        ++result.frames;
        // The frame has been run and counted by now, unlike when beforeFrame stops the loop.
        if (afterFrame && !afterFrame()) {
            result.stop = FrameLoopStop::Hook;
            break;
        }
    }
    return result;
}

}  // namespace engine
