#pragma once
// The weathers each environment may race in, by day and at night (weather_sets.json): the kind
// of weather, the fog's colour and the sky's zenith and horizon colours. A race picks one entry
// at random. An environment may list no weather for a time of day: its races then keep the
// scene's own sky and get no weather effect.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/tracks/track_layout.h"
#include "platform/json/checked_reader.h"
#include "platform/math/math.h"
#include "scenery/life/weather_manager.h"

namespace content::scenery {

struct WeatherEntry {
    Velomark::WeatherManager::WeatherType type = Velomark::WeatherManager::WeatherType::Sunny;
    engine::Color fog;
    engine::Color skyTop;
    engine::Color skyHorizon;
};

struct WeatherSet {
    std::vector<WeatherEntry> day;
    std::vector<WeatherEntry> night;
    const std::vector<WeatherEntry>& For(bool isDay) const { return isDay ? day : night; }
};

struct WeatherSetFile {
    WeatherSet island;
    WeatherSet desert;
    const WeatherSet& For(tracks::Environment e) const { return e == tracks::Environment::Desert ? desert : island; }
};

// "rain", "snow", "dustStorm", "sunny".
std::optional<Velomark::WeatherManager::WeatherType> WeatherTypeFromName(std::string_view name);

std::optional<WeatherSetFile> ParseWeatherSets(std::string_view text, const std::string& file,
                                               engine::json::FieldError* error);
// content/scenery/weather_sets.json, read once; nothing (and a logged error) when it is bad.
const WeatherSetFile* GameWeatherSets();

}  // namespace content::scenery
