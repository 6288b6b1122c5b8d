#include "content/scenes/race_lighting.h"

#include <string>

#include "platform/render/light.h"
#include "platform/render/render_settings.h"

namespace content {

using engine::Color;
using engine::Vector3;

namespace {

// Fog takes the horizon's colour, so distant ground melts into the sky instead of ending; below
// the horizon the sky takes the colour of the sea or sand it continues past the far clip plane.
constexpr RaceLook kForestDay{Color(0.24f, 0.47f, 0.85f), Color(0.71f, 0.82f, 0.93f), Color(0.36f, 0.56f, 0.72f),
                              Color(0.72f, 0.82f, 0.91f), 0.0021f,
                              Color(0.42f, 0.45f, 0.52f), Color(1.0f, 0.95f, 0.86f), 1.0f, Vector3(50.0f, -40.0f, 0.0f)};
// Hot, hazy and bright: a warm horizon and a high sun.
constexpr RaceLook kDesertDay{Color(0.30f, 0.52f, 0.86f), Color(0.92f, 0.84f, 0.70f), Color(0.84f, 0.70f, 0.50f),
                              Color(0.90f, 0.82f, 0.69f), 0.0019f,
                              Color(0.44f, 0.41f, 0.38f), Color(1.0f, 0.92f, 0.78f), 0.95f, Vector3(58.0f, 30.0f, 0.0f)};
// Moonlit: enough cold light to read the road's shape; the head lamps do the rest.
constexpr RaceLook kForestNight{Color(0.01f, 0.02f, 0.06f), Color(0.06f, 0.09f, 0.17f), Color(0.02f, 0.03f, 0.05f),
                                Color(0.05f, 0.07f, 0.13f), 0.0045f,
                                Color(0.11f, 0.13f, 0.21f), Color(0.55f, 0.65f, 0.90f), 0.32f, Vector3(35.0f, 150.0f, 0.0f)};
constexpr RaceLook kDesertNight{Color(0.02f, 0.02f, 0.07f), Color(0.10f, 0.09f, 0.18f), Color(0.05f, 0.04f, 0.06f),
                                Color(0.09f, 0.08f, 0.14f), 0.0040f,
                                Color(0.12f, 0.12f, 0.19f), Color(0.65f, 0.68f, 0.90f), 0.32f, Vector3(40.0f, -120.0f, 0.0f)};

}  // namespace

RaceLook RaceLookFor(bool isDay, int environment) {
    if (environment != kForestEnvironment && environment != kDesertEnvironment) {
        engine::Log::Warning("Race lighting: there is no environment " + std::to_string(environment) +
                             " (0 forest, 1 desert); lighting as the forest");
        environment = kForestEnvironment;
    }
    if (environment == kDesertEnvironment) return isDay ? kDesertDay : kDesertNight;
    return isDay ? kForestDay : kForestNight;
}

engine::GameObject& ApplyRaceLighting(engine::Scene& scene, bool isDay, int environment) {
    const RaceLook look = RaceLookFor(isDay, environment);
    using engine::RenderSettings;
    RenderSettings::skybox.reset();
    RenderSettings::skyTopColor = look.skyTop;
    RenderSettings::skyHorizonColor = look.skyHorizon;
    RenderSettings::skyGroundColor = look.skyGround;
    RenderSettings::fog = true;
    RenderSettings::fogMode = engine::FogMode::ExponentialSquared;
    RenderSettings::fogColor = look.fogColor;
    RenderSettings::fogDensity = look.fogDensity;
    RenderSettings::ambientLight = look.ambient;

    engine::GameObject& object = scene.Create("RaceLighting");
    object.transform().SetEulerAngles(look.lightEuler);
    auto& light = object.AddComponent<engine::Light>();
    light.type = engine::LightType::Directional;
    light.color = look.lightColor;
    light.intensity = look.lightIntensity;
    RenderSettings::sun = &light;
    return object;
}

}  // namespace content
