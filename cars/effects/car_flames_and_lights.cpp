/*
 * Three independent components: a coroutine that plays the exhaust flames twice, a per-update
 * jitter of rotation and scale, and a switch over a set of lights. Flames and lights whose
 * reference gives null are skipped.
 */
#include "cars/effects/car_flames_and_lights.h"

#include <cmath>

void ExhaustController::Methods(engine::MethodTable<ExhaustController>& m) { m.Add("Bursts", &ExhaustController::Bursts); }

void ExhaustController::Start() { StartCoroutine(Bursts()); }

void ExhaustController::PlayFlames() {
    for (const auto& flame : flames)
        if (engine::ParticleSystem* f = flame.Get()) f->Play();
    ++count;
}

engine::Routine ExhaustController::Bursts() {
    co_await engine::wait::Seconds(kBurstDelay);
    PlayFlames();
    co_await engine::wait::Seconds(kBurstDelay);
    PlayFlames();
    value = false;
}

void NitroShacking::Start() {
    scale = transform().localScale();
    state_ = uint64_t(GetInstanceID()) * 0x9e3779b97f4a7c15ull + 1;
}

float NitroShacking::Uniform(float lo, float hi) {
    // A SplitMix64 step; the top 53 bits of the result become a fraction from 0 up to but not
    // including 1.
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return lo + (hi - lo) * float(double(z >> 11) * (1.0 / 9007199254740992.0));
}

void NitroShacking::Update() {
    transform().SetLocalRotation(engine::Quaternion::Euler(Uniform(-1.0f, 1.0f), 0.0f, 0.0f));
    // Works from the scale saved in Start, so the pulse stays between 0.9 and 1.1 of it and does
    // not compound.
    transform().SetLocalScale(scale * (1.0f + std::sin(60.0f * engine::Time::time()) / 10.0f));
}

void HeadLightsScript::Methods(engine::MethodTable<HeadLightsScript>& m) {
    m.Add("ToggleLights", &HeadLightsScript::ToggleLights);
}

void HeadLightsScript::ToggleLights(bool on) {
    for (const auto& light : Lights)
        if (engine::GameObject* l = light.Get()) l->SetActive(on);
}
