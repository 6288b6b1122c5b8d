#pragma once
// A fresh runtime for a test, stepping fixed frames (1/60 s unless told otherwise).
#include <cmath>
#include <string>

#include "platform/core/engine.h"

namespace engine::testing {

class World {
public:
    explicit World(float frameTime = 1.0f / 60.0f, uint64_t seed = 1) : frameTime_(frameTime) {
        Random::InitState(seed);
    }

    Runtime& runtime() { return runtime_; }

    void AddScene(const std::string& name, int buildIndex, SceneBuilder builder) {
        runtime_.RegisterScene(name, buildIndex, std::move(builder));
    }
    void AddScene(const std::string& name, SceneBuilder builder) { runtime_.RegisterScene(name, std::move(builder)); }
    void AddTemplate(const std::string& path, TemplateBuilder builder) {
        runtime_.RegisterTemplate(path, std::move(builder));
    }
    bool Load(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single) {
        return runtime_.LoadSceneNow(name, mode);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime_.RunFrame(frameTime_);
    }
    // Runs whole frames until at least that much game time has passed.
    void RunFor(float seconds) {
        const int frames = static_cast<int>(std::ceil(seconds / frameTime_ - 1e-4f));
        Step(frames < 1 ? 1 : frames);
    }
    // Steps until the condition holds or the time runs out; true when it held.
    template <class F>
    bool RunUntil(F&& condition, float maxSeconds) {
        const int frames = static_cast<int>(std::ceil(maxSeconds / frameTime_));
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            runtime_.RunFrame(frameTime_);
        }
        return condition();
    }

    std::string ActiveSceneName() const { return SceneManager::GetActiveScene().name(); }
    float frameTime() const { return frameTime_; }

private:
    float frameTime_;
    Runtime runtime_;
};

}  // namespace engine::testing
