#pragma once
// The kit AI's driving coefficients and the coefficient files that set them.
#include <string>
#include <string_view>

namespace Velomark::AI {

enum class eAIProLevel { Novice = 0, Intermediate = 1, Pro = 2, Custom = 3 };

struct AiCoefficients {
    float CollisionAvoidFactor = 0.06f;
    float AISpeedFactor = 1;
    float AISteerFactor = 1;
    float AIEscapeFactor = 1;
    float AISoftBrakeFactor = -0.1f;
    float AIHardBrakeFactor = -0.3f;
    float DedectionRadius = 4;
    float DedectionFrequency = 0.4f;
    float CollisionAvoidAngle = 10;
    float CollisionAvoidTime = 1;
    float ForwardSensorDistance = 15;
    float ForwardSensorAngle = 7;
    float SideSensorDistance = 15;
    float SideSensorAngle = 30;
    float WallSensorDistance = 1;
    bool ObstacleAvoidingEnabled = true;
    float ObstacleDetectionDistance = 15;
    float ObstacleAvoidFactor = 0.2f;
};

enum class AiSetupResult { Applied, Ignored, Invalid };

// Reads a coefficient file's joined text into `coefficients`. Empty text and a file without
// "seperation_factor" change nothing (Ignored); a missing key or a number that is not a decimal
// string logs "INVALID AI CONFIG FILE!" and changes nothing at all, so a driver never runs on a
// mix of one file's values and the defaults.
AiSetupResult ApplyAiSetup(std::string_view text, const std::string& name, AiCoefficients& coefficients);

// The resource name a level loads: "" for Custom (which uses the brain's own file name).
std::string AiSetupFileForLevel(eAIProLevel level);

// Loads the named coefficient file from the resource store into `coefficients`.
AiSetupResult LoadAiConfiguration(const std::string& configurationFile, AiCoefficients& coefficients);

}  // namespace Velomark::AI
