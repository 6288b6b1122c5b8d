#pragma once
// Small effects on a car: the exhaust's two bursts of flame after the car appears, the jitter of
// the nitro flame, and a set of lights that the tracks' light zones switch.
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/particle_system.h"

class ExhaustController : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> flames;
    bool value = true;
    int count = 0;

    static constexpr float kBurstDelay = 2.0f;

    void Start() override;
    engine::Routine Bursts();

    static void Methods(engine::MethodTable<ExhaustController>& m);

private:
    void PlayFlames();
};

// On the nitro flame: it trembles and pulses while it shows.
class NitroShacking : public engine::Behaviour {
public:
    engine::Vector3 scale;

    void Start() override;
    void Update() override;

private:
    // The flame's own sequence, so its tremble leaves the race's numbers alone.
    float Uniform(float lo, float hi);
    uint64_t state_ = 0;
};

class HeadLightsScript : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> Lights;
    void ToggleLights(bool on);

    static void Methods(engine::MethodTable<HeadLightsScript>& m);
};
