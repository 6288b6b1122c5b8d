/*
 * Builds the particle systems for rain, snow and dust, and maps a weather type to the name of the
 * template that makes it. RegisterWeatherTemplates hands the builders to the runtime under the
 * same names WeatherEffectTemplate returns, so a new weather needs both a case there and a
 * registration here. The builders start from the defaults Emitter sets and then override what
 * their weather needs.
 */
#include "content/scenery/weather_effects.h"

#include "content/scenery/life_models.h"
#include "platform/render/particle_system.h"
#include "scenery/life/scenery_random.h"

#include <cstdint>
#include <limits>

namespace content::scenery {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::ParticleSystem;
using engine::ShaderKind;
using WeatherType = Velomark::WeatherManager::WeatherType;

namespace {

// Each call takes one number from the scenery sequence, so an extra emitter shifts the scenery
// draws that follow it.
ParticleSystem& Emitter(GameObject& root, const char* name) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetParent(&root.transform(), false);
    auto& p = o.AddComponent<ParticleSystem>();
    p.simulationSpace = engine::SimulationSpace::Local;
    p.shape = engine::EmitterShape::Sphere;
    p.loop = true;
    p.playOnAwake = true;
    // Drawn from the scenery's numbers, so the weather leaves the race's own sequence untouched.
    p.randomSeed = uint32_t(Velomark::SceneryRandom::Range(1, std::numeric_limits<int>::max()));
    return p;
}

void Rain(GameObject& root) {
    ParticleSystem& p = Emitter(root, "Drops");
    p.shapeRadius = 13.0f;
    p.startSpeed = {0.0f, 1.0f};
    p.gravityModifier = 2.6f;
    p.startLifetime = {1.0f, 1.3f};
    p.startSize = {0.35f, 0.55f};
    p.startColor = Color(0.75f, 0.80f, 0.88f, 0.55f);
    // 1100 drops a second living at most 1.3 s make about 1430 alive at once, under the cap of
    // 1600; raise the cap along with the rate or the lifetime.
    p.rateOverTime = 1100.0f;
    p.maxParticles = 1600;
    static const auto streak = [] {
        auto m = Material::Create("RainStreak", ShaderKind::Transparent, Color::white());
        m->mainTexture = RainStreakTexture();
        return m;
    }();
    p.material = streak;
}

void Snow(GameObject& root) {
    ParticleSystem& p = Emitter(root, "Flakes");
    p.shapeRadius = 11.0f;
    p.startSpeed = {0.2f, 0.8f};
    p.gravityModifier = 0.09f;
    p.startLifetime = {4.0f, 6.0f};
    p.startSize = {0.08f, 0.16f};
    p.startColor = Color(1.0f, 1.0f, 1.0f, 0.9f);
    // 260 flakes a second for up to 6 s is 1560, just under the cap.
    p.rateOverTime = 260.0f;
    p.maxParticles = 1600;
}

void Dust(GameObject& root) {
    ParticleSystem& p = Emitter(root, "Dust");
    // Blows across the view from the left.
    p.transform().SetLocalEulerAngles(engine::Vector3(0.0f, 90.0f, 0.0f));
    // The slowest, shortest-lived puff travels 9 * 3.5 = 31.5 units, enough to pass the middle of
    // the view from 25 units to the side.
    p.transform().SetLocalPosition(engine::Vector3(-25.0f, -8.0f, 5.0f));
    p.shape = engine::EmitterShape::Cone;
    p.shapeAngle = 20.0f;
    p.shapeRadius = 14.0f;
    p.startSpeed = {9.0f, 14.0f};
    p.startLifetime = {3.5f, 4.5f};
    p.startSize = {3.0f, 6.0f};
    p.endSizeMultiplier = 1.8f;
    p.endAlphaMultiplier = 0.0f;
    p.startColor = Color(0.78f, 0.62f, 0.42f, 0.32f);
    p.rateOverTime = 60.0f;
    p.maxParticles = 400;
}

}  // namespace

const char* WeatherEffectTemplate(WeatherType type) {
    switch (type) {
        case WeatherType::Rain: return kRainTemplate;
        case WeatherType::Snow: return kSnowTemplate;
        case WeatherType::DustStorm: return kDustStormTemplate;
        case WeatherType::Sunny: return "";
    }
    // Reached only by a value that matches no case; without it the function would run off its end.
    return "";
}

void RegisterWeatherTemplates(engine::Runtime& runtime) {
    runtime.RegisterTemplate(kRainTemplate, Rain);
    runtime.RegisterTemplate(kSnowTemplate, Snow);
    runtime.RegisterTemplate(kDustStormTemplate, Dust);
}

}  // namespace content::scenery
