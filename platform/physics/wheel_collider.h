#pragma once
// A ray-cast suspension wheel with slip-curve tyre friction, driven by torques. It belongs to
// the rigid body in its parents and acts inside each physics step, before the simulation.
#include "platform/physics/physics.h"

namespace engine {

// Tyre force against slip: rises from (0, 0) to the extremum, falls to the asymptote, then stays.
// Evaluate gives the force per unit of tyre load before stiffness, for |slip|.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
    float Evaluate(float slip) const;
};

struct JointSpring {
    float spring = 35000.0f;
    float damper = 4500.0f;
    // 0 fully extended .. 1 fully compressed. The wheel's spring is a plain one (force =
    // spring x compression), so where a car rests follows from its load: a heavier car sits
    // lower and a far heavier one bottoms out. Templates keep the value for their own use.
    float targetPosition = 0.5f;
};

struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0.0f;  // the suspension's push on the car (N), which is also the tyre's load
    // Dimensionless; small when rolling freely, large when spinning, locked or skidding.
    // forwardSlip = (surface speed - ground speed along forwardDir) / max(|ground speed|, 1 m/s):
    // > 0 when the tread runs forward over the ground (wheelspin going forwards, or a wheel
    // braked while rolling backwards), < 0 when it lags (a wheel braked or locked going forwards).
    // The tyre pushes the car along forwardDir times the sign of forwardSlip.
    float forwardSlip = 0.0f;
    // sidewaysSlip = atan2(sideways speed, max(|forward speed|, 1 m/s)) in radians: > 0 when the
    // contact patch slides towards the wheel's right (sidewaysDir); the tyre pushes against it.
    float sidewaysSlip = 0.0f;
    Ref<Collider> collider;
};

class WheelCollider : public Collider {
public:
    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    float mass = 20.0f;
    float wheelDampingRate = 0.25f;
    float forceAppPointDistance = 0.0f;
    JointSpring suspensionSpring;

    // Inputs, kept until changed.
    float motorTorque = 0.0f;  // N·m, + drives forward
    float brakeTorque = 0.0f;  // N·m, >= 0; huge values lock the wheel
    float steerAngle = 0.0f;   // degrees, + turns right

    WheelFrictionCurve forwardFriction() const { return forwardFriction_; }
    void SetForwardFriction(const WheelFrictionCurve& c) { forwardFriction_ = c; }
    WheelFrictionCurve sidewaysFriction() const { return sidewaysFriction_; }
    void SetSidewaysFriction(const WheelFrictionCurve& c) { sidewaysFriction_ = c; }

    float rpm() const { return rpm_; }
    bool isGrounded() const { return grounded_; }
    bool GetGroundHit(WheelHit& hit) const;
    // Wheel centre at the current suspension length; rotation = body, steer about up, spin about x.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // 0 fully extended .. 1 fully compressed, as of the last step.
    float suspensionCompression() const { return compression_; }

    WheelCollider();
    void AppendWorldTriangles(std::vector<Vector3>&, std::vector<int>&) const override {}

    // Called by the physics world once per step before the simulation.
    void StepWheel(float dt);

private:
    WheelFrictionCurve forwardFriction_{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float rpm_ = 0.0f;
    float omega_ = 0.0f;      // rad/s, the spin state itself (rpm_ is read from it)
    float spinAngle_ = 0.0f;  // degrees
    float compression_ = 0.0f;
    float suspensionLength_ = -1.0f;  // < 0 until the first step: the pose shows full extension
    bool grounded_ = false;
    // How far the contact patch has crept while held by static friction (m), along and across.
    float anchorAlong_ = 0.0f;
    float anchorAcross_ = 0.0f;
    unsigned warned_ = 0;  // one log line per kind of bad setting, until it is mended
    WheelHit hit_;

    bool WarnOnce(unsigned flag, bool bad, const char* what);
    // The body in the parents. Looked up again only when the ancestors or the world's set of
    // bodies changed: the lookup casts every component up the chain, and it runs in every step.
    Rigidbody* Body();
    Ref<Rigidbody> body_;
    std::vector<const Transform*> bodyChain_;
    uint64_t bodyEpoch_ = 0;
};

}  // namespace engine
