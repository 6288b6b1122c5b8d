#pragma once
// Things on the sea: a body held up by the water like a buoy, a boat bobbing and rolling on the
// swell, a boat sailing a loop of points, and a dolphin that leaps and dives back to its start.
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace Velomark {

// Buoyancy on the rigid body of its object, every physics step.
class SignWaveAnimate : public engine::Behaviour {
public:
    float waterLevel = 0.0f;
    // The depth over which the lift grows to its full strength; refused (the object is left to
    // itself) when 0 or not a number, as the lift would be no number at all.
    float floatHeight = 1.0f;
    engine::Vector3 buoyancyCentreOffset;
    float bounceDamp = 0.05f;
    engine::Vector3 actionPoint;
    float forceFactor = 0.0f;

    void Start() override;
    void FixedUpdate() override;

    // The lift at a point of that height moving up at that speed, under that gravity; zero when
    // the point is above the water's reach.
    static engine::Vector3 Uplift(float pointHeight, float waterLevel, float floatHeight, float verticalVelocity,
                                  float bounceDamp, const engine::Vector3& gravity);

private:
    engine::LogOnce log_{"SignWaveAnimate"};
};

class Boat : public engine::Behaviour {
public:
    float waveSpeed = 1.0f;
    float moveDis = 0.01f;
    float startOffset = 0.0f;
    float orgY = 0.0f;

    void Start() override;

private:
    engine::Routine Bob();
};

class BoatController : public engine::Behaviour {
public:
    static constexpr float kSkipNearerThan = 20.0f;
    static constexpr float kAdvanceWithin = 50.0f;
    static constexpr float kTurnSpeed = 0.12f;
    static constexpr float kTurnStepDegrees = 0.2f;
    static constexpr float kTurnStepSeconds = 0.007f;

    std::vector<engine::Ref<engine::Transform>> navPoints;
    float speed = 0.1f;
    int pointToMove = 0;
    float dist = 0.0f;

    void Start() override;
    void FixedUpdate() override;
    bool turning() const { return turns_ > 0; }

private:
    engine::Transform* Point(int index) const;
    int Next(int index) const;
    engine::Routine Turn();
    int turns_ = 0;
    engine::LogOnce log_{"BoatController"};
};

class Dolphins : public engine::Behaviour {
public:
    static constexpr float kJumpImpulse = 20.0f;
    static constexpr float kSwimForce = 500.0f;

    engine::Ref<engine::Transform> StartPosition;
    engine::Ref<engine::Rigidbody> Rb;
    float timer = 0.0f;
    float JumpTime = 4.0f;
    bool dolphinCanJump = false;
    bool DolphinJumped = false;

    void Update() override;
    // Sets dolphinCanJump, as the dolphin's swim clip does at its leap.
    void Jump() { dolphinCanJump = true; }
    static void Methods(engine::MethodTable<Dolphins>& m);

private:
    engine::LogOnce log_{"Dolphins"};
};

}  // namespace Velomark
