#pragma once
// The four buggies as object templates, for the player ("Cars/Buggy0".."Cars/Buggy3") and for the
// computer-driven racers ("Cars/AIBuggy0".."Cars/AIBuggy3"): the body, four wheel colliders with
// their visible wheels, lights, the nitro flame, the ice block, the driver figure, the race
// markers, and the car components (Racer_Register, vehicleHandling, VehicleUpdate). Each buggy
// differs only in physical values: mass, drive torque and how it falls with speed, resistance,
// tyre grip, brakes and steering.
#include <array>
#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/math/color.h"
#include "platform/physics/wheel_collider.h"

class vehicleHandling;

namespace cars {

struct BuggyTuning {
    const char* character = "";  // what the buggy is like, for logs and the garage's texts

    // Body.
    float mass = 1000.0f;
    // Air and ground resistance together: a force of drag x mass x speed against the motion.
    float drag = 0.055f;
    engine::Vector3 centerOfMass{0.0f, -0.2f, 0.0f};

    // Drive, brakes and steering (vehicleHandling).
    float maximumAcceleration = 3000.0f;
    float accelerationDropOff = 0.1f;
    float reverseAcceleration = 1500.0f;
    float brakingForce = 6000.0f;
    float frontBrakeBias = 0.6f;
    bool fourWheelDrive = true;
    float rearAccelerationBias = 0.6f;
    float maxSteeringAngle = 35.0f;
    float steeringDropOff = 0.02f;
    float standardSteeringFactor = 3000.0f;
    float frontDriftStiffness = 1.1f;
    float rearDriftStiffness = 0.67f;
    // A push down while all four wheels are off the ground, so jumps land nose-level sooner.
    float airborneDownforce = 2000.0f;
    // The speed the AI drivers keep to (m/s): a little under the buggy's flat-ground top speed.
    float MAXvehicleSpeed = 28.0f;

    // Wheels.
    float wheelRadius = 0.4f;
    float suspensionDistance = 0.3f;
    float wheelMass = 20.0f;
    float wheelDampingRate = 0.25f;
    engine::JointSpring spring{35000.0f, 4500.0f, 0.5f};
    engine::WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.8f, 1.0f};
    engine::WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    engine::Color bodyColor = engine::Color::white();
};

inline constexpr int kBuggyCount = 4;
// 0 balanced, 1 light and lively, 2 heavy and fast, 3 grippy.
const std::array<BuggyTuning, kBuggyCount>& BuggyTunings();

enum class BuggyRole { Player, AI };

// Tags of a race's cars: trap, box, coin and AI code branch on them. The player's body shell is
// "PlayerCar" (what the AI drivers and the camera look for) and its colliders "Player"; its
// root is "Player" too, because the race engine's register knows the player's car by its own
// object's tag.
inline constexpr const char* kPlayerRootTag = "Player";
inline constexpr const char* kPlayerBodyTag = "PlayerCar";
inline constexpr const char* kPlayerColliderTag = "Player";
inline constexpr const char* kAiTag = "AI";

// Adds what drives an AI buggy (the AI drivers' components); called on the root after the car
// components exist. Supplied by whoever links the AI drivers.
using DriverInstaller = std::function<void(engine::GameObject& root, vehicleHandling& car)>;

std::string PlayerBuggyPath(int index);
std::string AIBuggyPath(int index);

// Fills root with buggy `index` (0..3; other numbers are refused with a warning and build buggy
// 0). The root's origin is the point under the car on the ground when it has settled, so a car
// placed at a spawn point on the ground settles where it was put.
void BuildBuggy(engine::GameObject& root, int index, BuggyRole role, const DriverInstaller& aiDriver = {});

// Registers the eight templates with the runtime. Without an installer the AI templates are
// registered all the same, with a warning: their cars would not be driven.
void RegisterBuggyTemplates(engine::Runtime& runtime, DriverInstaller aiDriver = {});

// Height of the wheel tops above the ground when the buggy has settled on flat ground.
float RideHeight(const BuggyTuning& tuning);

}  // namespace cars
