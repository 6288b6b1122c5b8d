/*
 * Fills a driver's coefficients from a JSON resource chosen by level. Loading reads the file's
 * text and hands it to the parser, which works on a scratch copy and writes the caller's struct
 * only after each required value has been read. A file that carries the marker key has to be
 * complete, since one bad entry rejects it whole.
 */
#include "cars/kit/kit_ai_setup.h"

#include <optional>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/json/number_text.h"
#include "platform/json/tree.h"
#include "race/json_utils.h"

namespace Velomark::AI {
namespace {

using engine::json::Tree;

// Pairs a JSON key with the member it fills. A row added here makes that key required in each
// coefficient file, and the spelling is matched as written, "dedection" included.
const std::vector<std::pair<const char*, float AiCoefficients::*>>& NumberKeys() {
    static const std::vector<std::pair<const char*, float AiCoefficients::*>> keys = {
        {"collision_avoid_factor", &AiCoefficients::CollisionAvoidFactor},
        {"speed_factor", &AiCoefficients::AISpeedFactor},
        {"steer_factor", &AiCoefficients::AISteerFactor},
        {"escape_factor", &AiCoefficients::AIEscapeFactor},
        {"softbrake_factor", &AiCoefficients::AISoftBrakeFactor},
        {"hardbrake_factor", &AiCoefficients::AIHardBrakeFactor},
        {"dedection_radius", &AiCoefficients::DedectionRadius},
        {"dedection_frequency", &AiCoefficients::DedectionFrequency},
        {"collision_avoid_angle", &AiCoefficients::CollisionAvoidAngle},
        {"collision_avoid_time", &AiCoefficients::CollisionAvoidTime},
        {"forward_sensor_distance", &AiCoefficients::ForwardSensorDistance},
        {"forward_sensor_angle", &AiCoefficients::ForwardSensorAngle},
        {"side_sensor_distance", &AiCoefficients::SideSensorDistance},
        {"side_sensor_angle", &AiCoefficients::SideSensorAngle},
        {"wall_sensor_distance", &AiCoefficients::WallSensorDistance},
    };
    return keys;
}

// Numbers are expected as JSON strings: "0.4" is read, while a bare 0.4 is refused. On failure
// `out` keeps its value.
bool ReadNumber(const Tree& root, const char* key, float& out) {
    const Tree v = root[key];
    if (!v.IsString()) return false;
    const std::optional<float> f = engine::json::ParseFloatText(v.AsString());
    if (!f) return false;
    out = *f;
    return true;
}

AiSetupResult Invalid(const std::string& name, const std::string& why) {
    engine::Log::Error("INVALID AI CONFIG FILE! (" + name + ": " + why + ")");
    return AiSetupResult::Invalid;
}

}  // namespace

AiSetupResult ApplyAiSetup(std::string_view raw, const std::string& name, AiCoefficients& coefficients) {
    std::string text;
    text.reserve(raw.size());
    // Line breaks go before the empty test, so a file holding nothing but line breaks counts as
    // empty.
    for (char c : raw) {
        if (c != '\r' && c != '\n') text.push_back(c);
    }
    if (text.empty()) return AiSetupResult::Ignored;
    const std::optional<Tree> root = Tree::Parse(text);
    if (!root || !root->IsObject()) return Invalid(name, "not a JSON object");
    // Only the presence of this key matters; its value is not read.
    if (!root->Has("seperation_factor")) return AiSetupResult::Ignored;
    // Later failures return with `coefficients` untouched because they have written to this copy
    // alone.
    AiCoefficients scratch = coefficients;
    for (const auto& [key, field] : NumberKeys()) {
        if (!ReadNumber(*root, key, scratch.*field)) return Invalid(name, std::string("\"") + key + "\"");
    }
    const Tree avoid = (*root)["enable_obstacle_avoid"];
    // Unlike the numbers, this has to be a real JSON boolean; the string "true" makes the file
    // Invalid.
    if (!avoid.IsBool()) return Invalid(name, "\"enable_obstacle_avoid\"");
    scratch.ObstacleAvoidingEnabled = avoid.AsBool();
    if (!ReadNumber(*root, "obstacle_dedection_distance", scratch.ObstacleDetectionDistance)) {
        return Invalid(name, "\"obstacle_dedection_distance\"");
    }
    if (!ReadNumber(*root, "obstacle_avoid_factor", scratch.ObstacleAvoidFactor)) {
        return Invalid(name, "\"obstacle_avoid_factor\"");
    }
    coefficients = scratch;
    return AiSetupResult::Applied;
}

std::string AiSetupFileForLevel(eAIProLevel level) {
    switch (level) {
        case eAIProLevel::Novice: return "ai_setup_novice";
        case eAIProLevel::Intermediate: return "ai_setup_intermediate";
        case eAIProLevel::Pro: return "ai_setup_pro";
        case eAIProLevel::Custom: return "";
    }
    return "";
}

AiSetupResult LoadAiConfiguration(const std::string& configurationFile, AiCoefficients& coefficients) {
    return ApplyAiSetup(Helpers::JsonUtils::ReadJsonFile(configurationFile), configurationFile, coefficients);
}

}  // namespace Velomark::AI
