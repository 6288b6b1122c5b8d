#pragma once
// The weather effects a race's camera carries: templates of particle systems that fill the view
// with rain, snow or blowing dust. They simulate in the camera's space, so the weather keeps up
// with the car however fast it goes.
#include "platform/core/engine.h"
#include "scenery/life/weather_manager.h"

namespace content::scenery {

inline constexpr const char* kRainTemplate = "Weather/Rain";
inline constexpr const char* kSnowTemplate = "Weather/Snow";
inline constexpr const char* kDustStormTemplate = "Weather/DustStorm";

// The template of a weather; empty for the sun.
const char* WeatherEffectTemplate(Velomark::WeatherManager::WeatherType type);

void RegisterWeatherTemplates(engine::Runtime& runtime);

}  // namespace content::scenery
