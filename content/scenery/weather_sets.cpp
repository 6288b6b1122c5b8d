/*
 * Reads the weather lists from JSON into a WeatherSetFile and keeps the game's copy for the whole
 * run. GameWeatherSets loads the text and passes it to ParseWeatherSets, which reads each
 * environment through ReadSet, each time of day through ReadList and each colour through
 * ReadColour. The readers pass the path of the current field down with them, so an error names the
 * exact entry at fault.
 */
#include "content/scenery/weather_sets.h"

#include "content/scenery/life_placements.h"
#include "platform/core/log.h"

namespace content::scenery {

using engine::json::CheckedReader;
using engine::json::Tree;
using WeatherType = Velomark::WeatherManager::WeatherType;

// The match is exact and case-sensitive; any other name gives nullopt, which ReadList reports as a
// bad field.
std::optional<WeatherType> WeatherTypeFromName(std::string_view name) {
    if (name == "rain") return WeatherType::Rain;
    if (name == "snow") return WeatherType::Snow;
    if (name == "dustStorm") return WeatherType::DustStorm;
    if (name == "sunny") return WeatherType::Sunny;
    return std::nullopt;
}

namespace {

engine::Color ReadColour(const CheckedReader& r, const Tree& parent, const std::string& prefix, std::string_view key) {
    const Tree a = r.Array(parent, prefix, key);
    const std::string field = CheckedReader::Join(prefix, key);
    if (a.Size() != 3) r.Fail(field, "must be three numbers from 0 to 1 (red, green, blue)");
    float v[3];
    // The index goes into the field name, so a bad blue value of a fog is reported under a path
    // ending in fog[2].
    for (std::size_t k = 0; k < 3; ++k) v[k] = float(r.Number(a.At(k), field + "[" + std::to_string(k) + "]", {0, 1}));
    return engine::Color(v[0], v[1], v[2], 1.0f);
}

std::vector<WeatherEntry> ReadList(const CheckedReader& r, const Tree& parent, const std::string& prefix,
                                   std::string_view key) {
    const Tree list = r.Array(parent, prefix, key);
    const std::string base = CheckedReader::Join(prefix, key);
    std::vector<WeatherEntry> out;
    for (std::size_t k = 0; k < list.Size(); ++k) {
        const std::string p = base + "[" + std::to_string(k) + "]";
        const Tree e = list.At(k);
        if (!e.IsObject()) r.Fail(p, "must be an object");
        r.OnlyKnown(e, p, {"type", "fog", "skyTop", "skyHorizon"});
        WeatherEntry w;
        const std::string type = r.String(e, p, "type");
        const std::optional<WeatherType> t = WeatherTypeFromName(type);
        // Relies on Fail not returning, since the next line dereferences t without a check.
        if (!t) r.Fail(CheckedReader::Join(p, "type"), "must be \"rain\", \"snow\", \"dustStorm\" or \"sunny\" (got \"" + type + "\")");
        w.type = *t;
        w.fog = ReadColour(r, e, p, "fog");
        w.skyTop = ReadColour(r, e, p, "skyTop");
        w.skyHorizon = ReadColour(r, e, p, "skyHorizon");
        out.push_back(w);
    }
    return out;
}

WeatherSet ReadSet(const CheckedReader& r, const Tree& root, const std::string& key) {
    const Tree t = r.Object(root, "", key);
    r.OnlyKnown(t, key, {"day", "night"});
    // Braces evaluate left to right, so day is read, and its errors met, before night. An empty
    // list gives an empty vector.
    return WeatherSet{ReadList(r, t, key, "day"), ReadList(r, t, key, "night")};
}

}  // namespace

std::optional<WeatherSetFile> ParseWeatherSets(std::string_view text, const std::string& file,
                                               engine::json::FieldError* error) {
    return engine::json::ReadChecked<WeatherSetFile>(text, file, error, [](const CheckedReader& r, const Tree& root) {
        r.OnlyKnown(root, "", {"island", "desert"});
        return WeatherSetFile{ReadSet(r, root, "island"), ReadSet(r, root, "desert")};
    });
}

const WeatherSetFile* GameWeatherSets() {
    // The outcome is kept even when it is a failure, so a corrected file is picked up only by a
    // new run. The returned pointer stays valid until the program exits.
    static const std::optional<WeatherSetFile> file = [] {
        const std::filesystem::path path = SceneryDataDir() / "weather_sets.json";
        engine::json::FieldError error;
        std::optional<std::string> text = engine::json::ReadTextFile(path, &error);
        std::optional<WeatherSetFile> parsed;
        // Reading and parsing fill the same error, so the one log line below covers both.
        if (text) parsed = ParseWeatherSets(*text, path.filename().string(), &error);
        if (!parsed) engine::Log::Error("Scenery: " + error.ToString() + "; the races get no weather");
        return parsed;
    }();
    return file ? &*file : nullptr;
}

}  // namespace content::scenery
