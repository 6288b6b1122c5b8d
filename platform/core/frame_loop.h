#pragma once
// The outer frame loop every run of the game shares, with a window or without: frames of a fixed
// time until the frames or the game time asked for have run, a hook says stop, or the frame cap
// ends a run whose game time stands still.
#include <functional>
#include <optional>

namespace engine {

class Runtime;

struct FrameLimits {
    std::optional<long> frames;
    // Game time, which stands still while the game is frozen (time scale 0).
    std::optional<double> gameSeconds;
    // At most this many frames, so that a frozen game still ends; 0 for no cap.
    long frameCap = 0;

    // Twice the frames the game time takes at normal speed: room for pauses, and an end.
    static long CapFor(double gameSeconds, double frameTime);
};

enum class FrameLoopStop { Frames, GameTime, FrameCap, Hook };

struct FrameLoopResult {
    long frames = 0;
    FrameLoopStop stop = FrameLoopStop::Hook;
};

class FrameLoop {
public:
    // Before each frame (poll the window, look for a signal); false ends the run there.
    std::function<bool()> beforeFrame;
    // After each frame (draw it, check the game's own ends); false ends the run there.
    std::function<bool()> afterFrame;

    // Runs frames of dt until a limit or a hook ends the run. A run ended by the frame cap says so
    // in a warning that gives the game time it reached.
    FrameLoopResult Run(Runtime& runtime, float dt, const FrameLimits& limits) const;
};

}  // namespace engine
