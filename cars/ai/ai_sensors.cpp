#include "cars/ai/ai_sensors.h"

#include "cars/car_layers.h"
#include "platform/physics/physics.h"

using namespace engine;

namespace ai_sensors {

namespace {

enum class Seen { Nothing, Obstacle, PlayerCar };

// Ground this close to the car's own up (the flat at the foot of a slope, the crest of a rise)
// is somewhere to drive, not an obstacle: a car coming down a dune would otherwise see the flat
// ahead as a wall and try to reverse back up for ever.
constexpr float kDrivableGroundCos = 0.7071f;  // 45 degrees

// Props that burst when driven into (the scenery's "Destructable" layer) are driven through, not
// steered round: swerving off a beach road for a crate puts a buggy in the sea.
int SensorLayers() {
    const int breakable = LayerMask::NameToLayer("Destructable");
    return breakable < 0 ? cars::kSolidRaycastLayers : cars::kSolidRaycastLayers & ~(1 << breakable);
}

struct Caster {
    const Rigidbody* ownBody;
    const PlayerCarFinder& player;
    Vector3 up;
    int layers = SensorLayers();

    Seen Cast(const Vector3& origin, const Vector3& direction, float length, RaycastHit* out = nullptr) const {
        RaycastHit hit;
        if (!Physics::RaycastIgnoring(ownBody, origin, direction, hit, length, layers, QueryTriggerInteraction::UseGlobal)) {
            return Seen::Nothing;
        }
        if (out) *out = hit;
        if (Vector3::Dot(hit.normal, up) > kDrivableGroundCos) return Seen::Nothing;
        GameObject* object = hit.gameObject();
        return object && player.IsPlayersCar(object->transform()) ? Seen::PlayerCar : Seen::Obstacle;
    }
};

}  // namespace

bool PlayerCarFinder::IsPlayersCar(Transform& object) const {
    if (object.CompareTag(tag_)) return true;
    if (!searched_) {
        // Set before the lookup so that a failed search is not repeated for every hit. ReadSensors
        // builds a new finder on each call, so a player's car that appears later is still found.
        searched_ = true;
        if (GameObject* tagged = GameObject::FindWithTag(tag_)) root_ = &tagged->transform().root();
    }
    const Transform* root = root_.Get();
    return root && &object.root() == root;
}

SensorReading ReadSensors(const Transform& car, const Rigidbody* ownBody, const SensorSettings& s,
                          const std::string& playerCarTag) {
    const PlayerCarFinder player(playerCarTag);
    const Vector3 forward = car.forward();
    const Vector3 right = car.right();
    const Vector3 up = car.up();
    const Caster caster{ownBody, player, up};
    const Vector3 origin = car.position() + up * s.sensorHeight;
    const Vector3 front = origin + forward * s.frontSensorStartPoint;
    const Vector3 slantRight = Quaternion::AngleAxis(s.frontSensorsAngle, up) * forward;
    const Vector3 slantLeft = Quaternion::AngleAxis(-s.frontSensorsAngle, up) * forward;

    SensorReading r;
    // The centre ray counts in flag but adds no weight; it picks a side only in the tie-break at
    // the end.
    switch (caster.Cast(front, forward, s.sensorLength)) {
        case Seen::Obstacle:
            ++r.flag;
            r.centre = CentreRay::Obstacle;
            break;
        case Seen::PlayerCar:
            r.centre = CentreRay::PlayerCar;
            break;
        case Seen::Nothing:
            r.centre = CentreRay::Nothing;
            break;
    }

    // A straight ray that meets the player's car suppresses its slanted ray, as the car ahead of
    // it is the player's and not something to swerve round.
    const Vector3 frontRight = front + right * s.frontSensorSideDist;
    switch (caster.Cast(frontRight, forward, s.sensorLength)) {
        case Seen::Obstacle:
            ++r.flag;
            r.senstivity = -1.0f;
            ++r.straightRayObstacles;
            break;
        case Seen::PlayerCar:
            break;
        case Seen::Nothing:
            if (caster.Cast(frontRight, slantRight, s.sensorLength) == Seen::Obstacle) {
                ++r.flag;
                r.senstivity = -0.5f;
            }
            break;
    }

    const Vector3 frontLeft = front - right * s.frontSensorSideDist;
    switch (caster.Cast(frontLeft, forward, s.sensorLength)) {
        case Seen::Obstacle:
            ++r.flag;
            // Added, not assigned, so the two sides can cancel: straight hits on both give -1 + 1
            // = 0, while a straight right hit with a slanted left one gives -0.5.
            r.senstivity += 1.0f;
            ++r.straightRayObstacles;
            break;
        case Seen::PlayerCar:
            break;
        case Seen::Nothing:
            if (caster.Cast(frontLeft, slantLeft, s.sensorLength) == Seen::Obstacle) {
                ++r.flag;
                r.senstivity += 0.5f;
            }
            break;
    }

    if (caster.Cast(origin + right * s.frontSensorSideDist, right, s.sidewaySensorLength) == Seen::Obstacle) {
        ++r.flag;
        r.senstivity -= 0.5f;
    }
    if (caster.Cast(origin - right * s.frontSensorSideDist, -right, s.sidewaySensorLength) == Seen::Obstacle) {
        ++r.flag;
        r.senstivity += 0.5f;
    }

    // The exact comparison works because the weights are multiples of 0.5, which floats hold
    // exactly. Without a side chosen here, a car facing an obstacle head-on would get a steering
    // direction of 0.
    if (r.senstivity == 0.0f) {
        RaycastHit hit;
        if (caster.Cast(front, forward, s.sensorLength, &hit) == Seen::Obstacle) {
            r.senstivity = hit.normal.x < 0.0f ? -1.0f : 1.0f;
        }
    }
    return r;
}

bool ApplyReversingRule(bool& reversing, float& reverCounter, float& senstivity, float speed, float frameTime,
                        const ReversingTimes& times) {
    bool startedFromCrawl = false;
    // One counter times both phases, so it is cleared at each change. With the default times and
    // 0.5 s frames, the fourth slow call starts the period and already mirrors and counts 0.5; the
    // sixth reaches 1.5, still mirrors, and ends it.
    if (!reversing) {
        if (speed < kCrawlSpeed) {
            reverCounter += frameTime;
            if (reverCounter >= times.waitToReverse) {
                reverCounter = 0.0f;
                reversing = true;
                startedFromCrawl = true;
            }
        } else {
            // The crawl must be unbroken: one call at or above kCrawlSpeed starts the wait again.
            reverCounter = 0.0f;
        }
    }
    if (reversing) {
        senstivity = -senstivity;
        reverCounter += frameTime;
        if (reverCounter >= times.reverFor) {
            reverCounter = 0.0f;
            reversing = false;
        }
    }
    return startedFromCrawl;
}

}  // namespace ai_sensors
