#pragma once
// Game time of the running frame loop.
namespace engine {

class Time {
public:
    // Inside a fixed-step callback these read the fixed step and its time.
    static float deltaTime();
    static float time();
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeSinceLevelLoad();
    static float timeScale();
    static void SetTimeScale(float scale);
    static long frameCount();
    static bool inFixedTimeStep();
};

}  // namespace engine
