#pragma once
// Drives the player's car the way a player would, through the same controls: it tilts the
// device toward the race's waypoints ahead and holds the brake button before corners it would
// take too fast. For tests, benchmarks and headless runs; nothing in the game turns it on.
#include <vector>

#include "cars/car_seams.h"
#include "platform/core/engine.h"
#include "race/track_line.h"

namespace Velomark {
class Race_Manager;
}
class vehicleHandling;
class Controls;

namespace cars {

class Autopilot : public engine::Behaviour {
public:
    // After the player's controls have read the frame's input.
    static constexpr int kExecutionOrder = 200;

    // Found in the scene when left empty: "_RaceManager", the hub's car (or the manager's
    // racer), and the scene's Controls.
    engine::Ref<Velomark::Race_Manager> raceManager;
    engine::Ref<vehicleHandling> car;
    engine::Ref<Controls> controls;

    // Steering: aim at the point this far along the waypoint line ahead (m), plus a little per m/s.
    float lookAhead = 8.0f;
    float lookAheadPerSpeed = 0.4f;
    // Yaw-rate damping (steering per rad/s of turn rate beyond the aimed arc's).
    float yawDamping = 0.15f;
    // Braking: the sideways grip the corners are taken with (m/s^2), how hard the car slows
    // with the brake held (m/s^2), and how far ahead corners are looked for (m).
    float cornerGrip = 6.5f;
    float brakeDeceleration = 6.0f;
    float brakeLookAhead = 70.0f;
    // Never asks for less than this in a corner (m/s): the brake reverses below 0.1 m/s.
    float minimumCornerSpeed = 6.0f;
    // Taps the power-up buttons as they come up: the first roll's hint away, then the rolled
    // power-up into use.
    bool usePowerUps = true;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // The speed the line ahead allows now, and the steering value wanted (-1..1), as last computed.
    float allowedSpeed() const { return allowedSpeed_; }
    float wantedSteering() const { return wantedSteering_; }
    bool braking() const { return braking_; }

private:
    bool FindPieces();
    void UsePowerUps();
    engine::InterfaceRef<IPowerUpButtons> powerUpButtons_;
    float nextPowerUpSearch_ = 0.0f;
    Velomark::TrackLine line_;
    float allowedSpeed_ = 0.0f;
    float wantedSteering_ = 0.0f;
    bool braking_ = false;
    engine::LogOnce log_;
};

}  // namespace cars
