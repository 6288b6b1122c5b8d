#pragma once
// Developer frame-rate read-outs. They count on unscaled time, so a paused game (time scale 0)
// keeps updating them: the time-scale-aware ones read 0 instead of stale text or a 0/0.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/graphic.h"

namespace engine {
class Renderer;
}

namespace Velomark {

// "FPS " and the whole frames per second, refreshed every half second.
class GetFPS : public engine::Behaviour {
public:
    engine::Ref<engine::Text> fpsText;
    float m_refreshTime = 0.5f;
    float m_timeCounter = 0.0f;
    int m_frameCounter = 0;
    float m_lastFramerate = 0.0f;

    void Update() override;
};

// Frames counted over each half second of unscaled time, doubled.
class FPSCounter_3DText : public engine::Behaviour {
public:
    // What the text in the scene shows.
    std::string m_Text;
    int m_FpsAccumulator = 0;
    float m_FpsNextPeriod = 0.0f;
    int m_CurrentFps = 0;

    void Start() override;
    void Update() override;
};

// Game frames per real second (time scale over frame time), averaged every update interval.
class FPScount : public engine::Behaviour {
public:
    engine::Ref<engine::Text> fpsText;
    float updateInterval = 0.5f;
    float accum = 0.0f;
    int frames = 0;
    float timeleft = 0.0f;

    void Start() override;
    void Update() override;
};

// The info overlay: the game-time frame rate and how many of the scene's renderers are visible.
class ShowInfo : public engine::Behaviour {
public:
    float updateInterval = 0.5f;
    std::string fpsText;
    int visibleCount = 0;

    void Start() override;
    void Update() override;
    void OnGUI() override;

private:
    float accum_ = 0.0f;
    int frames_ = 0;
    float timeleft_ = 0.0f;
    // Weak: a renderer destroyed after the start simply stops counting.
    std::vector<engine::Ref<engine::Renderer>> renderers_;
};

}  // namespace Velomark
