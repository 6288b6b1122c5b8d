#pragma once
// The ray sensors and the reversing rule that both AI drivers share: the buggy driver
// (JX_AI_Helper) and the self-contained car (JX_AI_CarScript) read the same rays with the same
// weights and differ only in what they do with the centre ray.
#include <string>
#include <utility>

#include "platform/core/engine.h"

namespace engine {
class Rigidbody;
}

namespace ai_sensors {

struct SensorSettings {
    float sensorLength = 5.0f;
    float frontSensorStartPoint = 5.0f;
    float frontSensorSideDist = 5.0f;
    float frontSensorsAngle = 30.0f;
    float sidewaySensorLength = 5.0f;
    // How far above the car's origin the rays run. Our buggies have their origin on the ground
    // under the car, where a level ray would graze the road; the templates raise the rays to the
    // middle of the body, the height a car's origin has where it sits at the body's centre.
    float sensorHeight = 0.0f;
};

// What the centre ray met: the drivers reverse or brake on an obstacle, and only "Nothing"
// (not the player's car) releases that.
enum class CentreRay { Nothing, Obstacle, PlayerCar };

struct SensorReading {
    int flag = 0;             // sensors that saw an obstacle, the normal ray not counted
    float senstivity = 0.0f;  // avoidance direction before the reversing rule mirrors it
    CentreRay centre = CentreRay::Nothing;
    int straightRayObstacles = 0;  // of the straight right and left rays, those that saw an obstacle
};

// The player's car as the AI sees it: the object tagged playerCarTag, or anything under the same
// root. Our car templates keep the tag "Player" on the car's root (the race registers know the
// player's car by it) and put "PlayerCar" on the body under it, so a tag test on the hit object
// alone, which is the root, would take the player's car for an obstacle.
class PlayerCarFinder {
public:
    explicit PlayerCarFinder(std::string playerCarTag) : tag_(std::move(playerCarTag)) {}
    bool IsPlayersCar(engine::Transform& object) const;

private:
    std::string tag_;
    // Looked up on the first hit that needs it: most rays hit nothing.
    mutable bool searched_ = false;
    mutable engine::Ref<engine::Transform> root_;
};

// Casts the five sensor groups and, when they cancel out to exactly 0, the centre ray once more
// to pick a side from the surface normal. The player's car (as PlayerCarFinder knows it) is seen
// but never an obstacle, so drivers neither avoid nor reverse from it. The car's own body
// (when given) is passed through: a sensor must never see the car that carries it.
SensorReading ReadSensors(const engine::Transform& car, const engine::Rigidbody* ownBody,
                          const SensorSettings& settings, const std::string& playerCarTag);

struct ReversingTimes {
    float waitToReverse = 2.0f;
    float reverFor = 1.5f;
};

// The crawl-and-reverse rule, applied after the sensors: below 2 m/s for waitToReverse starts a
// reversing period of reverFor, during which the avoidance direction is mirrored. Returns true
// when this call started a period from crawling.
bool ApplyReversingRule(bool& reversing, float& reverCounter, float& senstivity, float speed, float frameTime,
                        const ReversingTimes& times);

inline constexpr float kCrawlSpeed = 2.0f;

}  // namespace ai_sensors
