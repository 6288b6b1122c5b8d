#pragma once
// The light of a race scene: sky, fog and ambient light for the environment and the time of
// day, and the one directional light that plays the sun (day) or the moon (night):
//
//   RaceLighting            Light (directional)
//
// The race's weather (content/scenery) changes the sky and fog from there.
// Render settings are statics; calling this again for another scene replaces them.
#include "platform/core/engine.h"
#include "platform/math/math.h"

namespace content {

inline constexpr int kForestEnvironment = 0;
inline constexpr int kDesertEnvironment = 1;

// The values ApplyRaceLighting puts in place, per environment and time of day.
struct RaceLook {
    engine::Color skyTop;
    engine::Color skyHorizon;
    engine::Color skyGround;
    engine::Color fogColor;
    float fogDensity = 0.0f;  // exponential squared, per metre
    engine::Color ambient;
    engine::Color lightColor;
    float lightIntensity = 1.0f;
    engine::Vector3 lightEuler;  // degrees: height above the horizon, then heading
};

// An environment other than 0 or 1 is logged and read as the forest.
RaceLook RaceLookFor(bool isDay, int environment);

// Sets the render settings and creates "RaceLighting" in the scene; returns it.
engine::GameObject& ApplyRaceLighting(engine::Scene& scene, bool isDay, int environment);

}  // namespace content
