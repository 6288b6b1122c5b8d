#include "platform/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/world.h"

namespace engine {

namespace {

// Below this ground speed slips are measured against it instead: a slip ratio of a parked car
// would otherwise divide by zero and flip the tyre force from side to side every step.
constexpr float kSlipSpeedFloor = 1.0f;
// The friction force never exceeds what would cancel this share of the sliding speed within one
// step, taking the tyre's load over gravity as the mass it stops. Half leaves room for the car
// turning about its centre as well as sliding, so slow sliding dies out instead of overshooting.
constexpr float kStopShare = 0.5f;
// Wheel spin against tyre grip is a much stiffer system than the car itself; it is integrated in
// up to this many sub-steps so that the tyre force never jumps across its linear range.
constexpr int kMaxSpinSubsteps = 64;
// Below this cosine between the suspension axis and the surface normal the wheel only grazes a
// wall; pushing along the axis there would climb it.
constexpr float kMinContactCosine = 0.1f;
constexpr float kTwoPi = 6.28318530717958647692f;
// Below this speed over the ground a contact is held by static friction (an anchor that lets the
// patch creep a little and pulls it back) and by twice this it slides on the curve alone. Sliding
// friction alone would let a braked car creep down a slope or away from a push.
constexpr float kStickSpeed = 0.1f;
// The anchor's spring in units of the supported mass over the step squared: stiff enough to hold
// within centimetres, soft enough to stay stable when the car's turning adds to its answer.
constexpr float kAnchorStiffness = 0.09f;

enum WarnFlag : unsigned {
    kWarnStep = 1u << 0,
    kWarnNoBody = 1u << 1,
    kWarnRadius = 1u << 2,
    kWarnTravel = 1u << 3,
    kWarnMass = 1u << 4,
    kWarnSpring = 1u << 5,
    kWarnMotor = 1u << 6,
    kWarnBrake = 1u << 7,
    kWarnSteer = 1u << 8,
    kWarnFriction = 1u << 9,
    kWarnPlacement = 1u << 10,
};

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A curve made safe to evaluate: slips ordered and positive, values not negative.
struct CurveShape {
    float extremumSlip;
    float extremumValue;
    float asymptoteSlip;
    float asymptoteValue;
    float stiffness;
    bool mended;
    float peak() const { return std::max(extremumValue, asymptoteValue); }
};

CurveShape ShapeOf(const WheelFrictionCurve& c) {
    CurveShape k{c.extremumSlip, c.extremumValue, c.asymptoteSlip, c.asymptoteValue, c.stiffness, false};
    auto mend = [&](float& v, float min, float fallback) {
        if (!std::isfinite(v)) {
            v = fallback;
            k.mended = true;
        } else if (v < min) {
            v = min;
            k.mended = true;
        }
    };
    mend(k.extremumSlip, 1e-4f, 0.4f);
    mend(k.extremumValue, 0.0f, 1.0f);
    mend(k.asymptoteSlip, k.extremumSlip, k.extremumSlip);
    mend(k.asymptoteValue, 0.0f, k.extremumValue);
    mend(k.stiffness, 0.0f, 1.0f);
    return k;
}

struct CurveSample {
    float value;
    float slope;  // d value / d |slip|
};

// A quadratic ease-out up to the extremum (slope 2 * value / slip at zero, flat at the top), a
// smooth step down to the asymptote, then flat: continuous in value and slope, so the spin
// integration's linearisation never meets a corner it did not expect.
CurveSample Sample(const CurveShape& k, float slip) {
    const float s = std::fabs(slip);
    if (!(s >= 0.0f)) return {0.0f, 0.0f};
    if (s < k.extremumSlip) {
        const float t = s / k.extremumSlip;
        return {k.extremumValue * t * (2.0f - t), 2.0f * k.extremumValue * (1.0f - t) / k.extremumSlip};
    }
    if (s < k.asymptoteSlip) {
        const float span = k.asymptoteSlip - k.extremumSlip;
        const float t = (s - k.extremumSlip) / span;
        const float rise = k.asymptoteValue - k.extremumValue;
        return {k.extremumValue + rise * t * t * (3.0f - 2.0f * t), rise * 6.0f * t * (1.0f - t) / span};
    }
    return {k.asymptoteValue, 0.0f};
}

float SignOf(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

struct SpinStep {
    float surfaceSpeed;  // rim speed after the step, m/s, + rolling forward
    float tyreForce;     // mean tyre force along the rolling direction over the step, N
    bool locked;         // the brake holds the wheel still at the end of the step
};

// Advances the rim speed u of one wheel through a step, with the ground speed along the rolling
// direction held fixed (the car's answer to the tyre force comes from the simulation after it).
// Each sub-step is implicit in the tyre's local slope, so the stiff grip region settles instead of
// ringing; the brake acts last, as a clamp that can bring the rim to rest but never past it.
SpinStep IntegrateSpin(float u, float groundSpeed, float slipSpeed, float load, const CurveShape& curve,
                       float equivalentMass, float dragPerSpeed, float motorForce, float brakeForce, float dt) {
    const float grip = load * curve.stiffness;
    const float peakForce = grip * curve.peak();
    int substeps = 1;
    if (peakForce > 0.0f) {
        // The largest rim-speed change in one sub-step should stay within half the linear range.
        const float linearHalfWidth = 0.5f * curve.extremumSlip * slipSpeed;
        const float estimate = std::ceil(dt * peakForce / (equivalentMass * linearHalfWidth));
        substeps = estimate >= float(kMaxSpinSubsteps) ? kMaxSpinSubsteps : std::max(1, int(estimate));
    }
    const float h = dt / float(substeps);
    float impulse = 0.0f;
    bool locked = false;
    for (int i = 0; i < substeps; ++i) {
        const float slipVelocity = u - groundSpeed;
        const CurveSample c = Sample(curve, slipVelocity / slipSpeed);
        const float tyre = SignOf(slipVelocity) * grip * c.value;
        const float tyreSlope = std::max(0.0f, grip * c.slope / slipSpeed);
        const float inertia = equivalentMass + h * (tyreSlope + dragPerSpeed);
        const float free = u + h * (motorForce - tyre - dragPerSpeed * u) / inertia;
        const float brakeReach = h * brakeForce / inertia;
        float next;
        if (std::fabs(free) <= brakeReach) {
            next = 0.0f;
            locked = brakeForce > 0.0f;
        } else {
            next = free - SignOf(free) * brakeReach;
            locked = false;
        }
        const float used = std::clamp(tyre + tyreSlope * (next - u), -peakForce, peakForce);
        impulse += used * h;
        u = next;
    }
    return {u, impulse / dt, locked};
}

// Friction along one direction of the ground. sliding is the slip curve's force; speed is how
// fast the patch slides that way; stick (0..1) how far the contact is into static friction;
// supported the mass the tyre carries (its load over gravity); capacity the most grip it has.
float Grip(float sliding, float speed, float stick, float supported, float capacity, float dt, float& anchor) {
    const float damping = kStopShare * supported / dt;
    const float stop = damping * std::fabs(speed);
    const float slide = std::clamp(sliding, -stop, stop);
    if (!(stick > 0.0f) || !(capacity > 0.0f)) {
        anchor = 0.0f;
        return slide;
    }
    const float stiffness = kAnchorStiffness * supported / (dt * dt);
    anchor += speed * dt;
    float hold = -stiffness * anchor - damping * speed;
    if (std::fabs(hold) > capacity) {
        // Pushed past its grip the patch slips and the anchor comes along.
        hold = SignOf(hold) * capacity;
        anchor = std::clamp(anchor, -capacity / stiffness, capacity / stiffness);
    }
    return stick * hold + (1.0f - stick) * slide;
}

}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const { return Sample(ShapeOf(*this), slip).value; }

WheelCollider::WheelCollider() = default;

bool WheelCollider::WarnOnce(unsigned flag, bool bad, const char* what) {
    if (!bad) {
        warned_ &= ~flag;
        return false;
    }
    if (!(warned_ & flag)) {
        warned_ |= flag;
        Log::Warning("WheelCollider on '" + name() + "': " + what);
    }
    return true;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    hit = grounded_ ? hit_ : WheelHit{};
    return grounded_;
}

Rigidbody* WheelCollider::Body() {
    const physics_detail::PhysicsWorld* world = impl()->world;
    const uint64_t epoch = world ? world->bodyEpoch() : 0;
    bool same = epoch != 0 && epoch == bodyEpoch_;
    size_t depth = 0;
    for (const Transform* t = &transform(); t; t = t->parent(), ++depth) {
        if (depth >= bodyChain_.size() || bodyChain_[depth] != t) same = false;
    }
    if (depth != bodyChain_.size()) same = false;
    if (same) return body_.Get();
    bodyChain_.clear();
    for (const Transform* t = &transform(); t; t = t->parent()) bodyChain_.push_back(t);
    bodyEpoch_ = epoch;
    body_ = Ref<Rigidbody>(attachedRigidbody());
    return body_.Get();
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    const Quaternion body = t.rotation();
    const Vector3 top = t.TransformPoint(Finite(center) ? center : Vector3::zero());
    const float travel = std::isfinite(suspensionDistance) ? std::max(0.0f, suspensionDistance) : 0.0f;
    const float length = suspensionLength_ >= 0.0f ? suspensionLength_ : travel;
    const float steer = std::isfinite(steerAngle) ? steerAngle : 0.0f;
    position = top - (body * Vector3::up()) * length;
    rotation = body * Quaternion::AngleAxis(steer, Vector3::up()) * Quaternion::AngleAxis(spinAngle_, Vector3::right());
}

void WheelCollider::StepWheel(float dt) {
    if (WarnOnce(kWarnStep, !(dt > 0.0f) || !std::isfinite(dt), "step time is not a positive number; skipped"))
        return;

    // Settings arrive from templates and game code: a bad one is logged once and replaced by the
    // nearest safe value, so the car degrades instead of filling the simulation with NaN.
    float r = radius;
    if (WarnOnce(kWarnRadius, !std::isfinite(r) || r < 0.01f, "radius must be at least 0.01 m; using 0.01"))
        r = 0.01f;
    float travel = suspensionDistance;
    if (WarnOnce(kWarnTravel, !std::isfinite(travel) || travel < 0.001f,
                 "suspensionDistance must be at least 0.001 m; using 0.001"))
        travel = 0.001f;
    float wheelMass = mass;
    if (WarnOnce(kWarnMass, !std::isfinite(wheelMass) || wheelMass < 0.1f, "mass must be at least 0.1 kg; using 0.1"))
        wheelMass = 0.1f;
    float spring = suspensionSpring.spring, damper = suspensionSpring.damper, drag = wheelDampingRate;
    float lift = forceAppPointDistance;
    const bool badSpring = !std::isfinite(spring) || spring < 0.0f || !std::isfinite(damper) || damper < 0.0f ||
                           !std::isfinite(drag) || drag < 0.0f || !std::isfinite(lift);
    if (WarnOnce(kWarnSpring, badSpring,
                 "spring, damper and wheelDampingRate must be finite and not negative, forceAppPointDistance "
                 "finite; the bad ones read as 0")) {
        spring = std::isfinite(spring) ? std::max(0.0f, spring) : 0.0f;
        damper = std::isfinite(damper) ? std::max(0.0f, damper) : 0.0f;
        drag = std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f;
        lift = std::isfinite(lift) ? lift : 0.0f;
    }
    float motor = motorTorque;
    if (WarnOnce(kWarnMotor, !std::isfinite(motor), "motorTorque is not finite; using 0")) motor = 0.0f;
    float brake = brakeTorque;
    if (WarnOnce(kWarnBrake, !std::isfinite(brake) || brake < 0.0f,
                 "brakeTorque must be finite and not negative; using 0"))
        brake = 0.0f;
    float steer = steerAngle;
    if (WarnOnce(kWarnSteer, !std::isfinite(steer), "steerAngle is not finite; using 0")) steer = 0.0f;
    const CurveShape forward = ShapeOf(forwardFriction_);
    const CurveShape sideways = ShapeOf(sidewaysFriction_);
    WarnOnce(kWarnFriction, forward.mended || sideways.mended,
             "a friction curve has values that are not finite, negative or out of order; they were mended");

    Rigidbody* body = Body();
    if (WarnOnce(kWarnNoBody, body == nullptr, "no rigid body in its parents; the wheel does nothing")) {
        anchorAlong_ = 0.0f;
        anchorAcross_ = 0.0f;
        grounded_ = false;
        hit_ = WheelHit{};
        suspensionLength_ = travel;
        compression_ = 0.0f;
        return;
    }

    const Transform& t = transform();
    const Vector3 offset = Finite(center) ? center : Vector3::zero();
    WarnOnce(kWarnPlacement, !Finite(center), "center is not finite; using the wheel object's position");
    const Quaternion rotation = t.rotation();
    const Vector3 up = rotation * Vector3::up();
    const Vector3 top = t.TransformPoint(offset);
    const Quaternion steered = rotation * Quaternion::AngleAxis(steer, Vector3::up());

    // The ray meets what the car's own colliders would: every layer the wheel's layer collides with.
    const unsigned mask = physics_detail::CollidingLayers(gameObject().layer());
    const float reach = travel + r;
    RaycastHit ray;
    bool contact = Physics::RaycastIgnoring(body, top, -up, ray, reach, static_cast<int>(mask),
                                            QueryTriggerInteraction::Ignore);
    Vector3 normal = contact ? ray.normal.normalized() : Vector3::up();
    if (normal == Vector3::zero()) normal = up;
    const float cosine = Vector3::Dot(up, normal);
    contact = contact && ray.distance <= reach && cosine >= kMinContactCosine && Finite(ray.point);

    const float equivalentMass = 0.5f * wheelMass;  // a disc's spin inertia over r squared
    const float dragPerSpeed = drag / (r * r);
    const bool kinematic = body->isKinematic();
    float u = omega_ * r;

    if (!contact || kinematic) {
        anchorAlong_ = 0.0f;
        anchorAcross_ = 0.0f;
    }
    if (!contact) {
        grounded_ = false;
        hit_ = WheelHit{};
        suspensionLength_ = travel;
        compression_ = 0.0f;
        const float drive = kinematic ? 0.0f : motor / r;
        u = IntegrateSpin(u, 0.0f, kSlipSpeedFloor, 0.0f, forward, equivalentMass, dragPerSpeed, drive, brake / r, dt)
                .surfaceSpeed;
    } else {
        grounded_ = true;
        const float length = std::clamp(ray.distance - r, 0.0f, travel);
        suspensionLength_ = length;
        compression_ = (travel - length) / travel;

        Vector3 topVelocity = body->GetPointVelocity(top);
        Vector3 patchVelocity = body->GetPointVelocity(ray.point);
        Rigidbody* ground = ray.rigidbody.Get();
        if (ground == body) ground = nullptr;
        if (ground) {
            const Vector3 groundVelocity = ground->GetPointVelocity(ray.point);
            topVelocity -= groundVelocity;
            patchVelocity -= groundVelocity;
        }

        Vector3 rolling = Vector3::ProjectOnPlane(steered * Vector3::forward(), normal).normalized();
        if (rolling == Vector3::zero()) rolling = Vector3::Cross(steered * Vector3::right(), normal).normalized();
        const Vector3 lateral = Vector3::Cross(normal, rolling);
        const float groundSpeed = Vector3::Dot(patchVelocity, rolling);
        const float sideSpeed = Vector3::Dot(patchVelocity, lateral);
        const float slipSpeed = std::max(std::fabs(groundSpeed), kSlipSpeedFloor);

        hit_ = WheelHit{};
        hit_.point = ray.point;
        hit_.normal = normal;
        hit_.forwardDir = rolling;
        hit_.sidewaysDir = lateral;
        hit_.collider = ray.collider;

        if (kinematic) {
            // A kinematic car is moved, not driven: its wheels roll along and push on nothing.
            u = groundSpeed;
        } else {
            // Compression speed from the approach along the surface normal rather than from the
            // change of length between steps, so a teleport does not read as a violent bump.
            const float compressionSpeed = -Vector3::Dot(topVelocity, normal) / cosine;
            const float push = std::max(0.0f, spring * (travel - length) + damper * compressionSpeed);
            const float load = push * cosine;

            const SpinStep spin = IntegrateSpin(u, groundSpeed, slipSpeed, load, forward, equivalentMass,
                                                dragPerSpeed, motor / r, brake / r, dt);
            u = spin.surfaceSpeed;
            const float supported = load / std::max(Physics::gravity().magnitude(), 1.0f);
            const float crawl = std::sqrt(groundSpeed * groundSpeed + sideSpeed * sideSpeed);
            const float stick = std::clamp((2.0f * kStickSpeed - crawl) / kStickSpeed, 0.0f, 1.0f);
            const float alongMax = load * forward.stiffness * forward.peak();
            const float sideGrip = load * sideways.stiffness;
            const float acrossMax = sideGrip * sideways.peak();

            float along = spin.tyreForce;
            if (spin.locked) {
                // Locked, the wheel is one with the car: its grip holds or slows the car and no more.
                along = Grip(along, groundSpeed, stick, supported, alongMax, dt, anchorAlong_);
            } else {
                anchorAlong_ = 0.0f;
            }
            const float slipAngle = std::atan2(sideSpeed, slipSpeed);
            const float sliding = -SignOf(sideSpeed) * sideGrip * Sample(sideways, slipAngle).value;
            float across = Grip(sliding, sideSpeed, stick, supported, acrossMax, dt, anchorAcross_);
            // Friction ellipse: grip spent driving or braking is not there for cornering.
            if (alongMax > 0.0f && acrossMax > 0.0f) {
                const float used = std::min(1.0f, std::fabs(along) / alongMax);
                const float left = acrossMax * std::sqrt(std::max(0.0f, 1.0f - used * used));
                across = std::clamp(across, -left, left);
            }

            const Vector3 force = up * push + rolling * along + lateral * across;
            const Vector3 at = top - up * (length + r) + up * lift;
            if (Finite(force) && Finite(at)) {
                body->AddForceAtPosition(force, at);
                if (ground && !ground->isKinematic()) ground->AddForceAtPosition(-force, ray.point);
            }
            hit_.force = push;
            hit_.forwardSlip = (u - groundSpeed) / slipSpeed;
            hit_.sidewaysSlip = slipAngle;
        }
    }

    if (!std::isfinite(u)) u = 0.0f;
    omega_ = u / r;
    rpm_ = omega_ * (60.0f / kTwoPi);
    spinAngle_ = Mathf::Repeat(spinAngle_ + omega_ * Mathf::Rad2Deg * dt, 360.0f);
}

}  // namespace engine
