/*
 * Moves water scenery in four independent ways. SignWaveAnimate pushes a rigid body up with a
 * buoyancy force in the physics step, while Boat writes its height and roll directly from the game
 * time. BoatController sails a closed loop of points in FixedUpdate and leaves turning to a
 * coroutine, with which it shares pointToMove and speed. Dolphins runs a timed jump from Update
 * once dolphinCanJump is set, then parks its body again.
 */
#include "scenery/water/floating.h"

#include <cmath>
#include <limits>

namespace Velomark {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// ---- SignWaveAnimate ----

Vector3 SignWaveAnimate::Uplift(float pointHeight, float waterLevel, float floatHeight, float verticalVelocity,
                                float bounceDamp, const Vector3& gravity) {
    // The factor is 1 at the water level, grows below it and reaches 0 at floatHeight above it.
    // With level 0 and floatHeight 2, a point at -1 gives 1.5, so at rest the lift is one and a
    // half times gravity.
    const float factor = 1.0f - (pointHeight - waterLevel) / floatHeight;
    if (!(factor > 0.0f)) return Vector3::zero();
    // The velocity term damps the bobbing: a rising body gets less lift and a sinking one more.
    // With factor 1, speed 4 and bounceDamp 0.05 the multiplier is 0.8.
    return -gravity * (factor - verticalVelocity * bounceDamp);
}

void SignWaveAnimate::Start() {
    // floatHeight is the divisor in the lift formula, so 0 cannot be used.
    if (floatHeight != 0.0f && std::isfinite(floatHeight)) return;
    engine::Log::Warning("SignWaveAnimate on '" + name() + "': a float height of " + std::to_string(floatHeight) +
                         " gives no lift; refused, the object is left to itself");
    SetEnabled(false);
}

void SignWaveAnimate::FixedUpdate() {
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body) {
        log_.Info("no body", "'" + name() + "' has no rigid body to hold up");
        return;
    }
    // The offset turns with the object, so a force applied away from the centre of mass also tilts
    // the body.
    actionPoint = transform().position() + transform().TransformDirection(buoyancyCentreOffset);
    forceFactor = 1.0f - (actionPoint.y - waterLevel) / floatHeight;
    if (forceFactor > 0.0f) {
        body->AddForceAtPosition(Uplift(actionPoint.y, waterLevel, floatHeight, body->velocity().y, bounceDamp,
                                        engine::Physics::gravity()),
                                 actionPoint);
    }
}

// ---- Boat ----

void Boat::Start() {
    // The resting height is read once and each bob is computed from it, so the motion does not
    // drift.
    orgY = transform().position().y;
    StartCoroutine(Bob());
}

engine::Routine Boat::Bob() {
    // This only delays the first movement. The sine uses the global time, so boats with the same
    // waveSpeed still swing in step.
    co_await engine::wait::Seconds(startOffset);
    for (;;) {
        co_await engine::wait::EndOfFrame{};
        const float t = static_cast<float>(engine::Time::time());
        Transform& tr = transform();
        Vector3 p = tr.position();
        p.y = orgY + moveDis * std::sin(t * waveSpeed);
        tr.SetPosition(p);
        Vector3 e = tr.localEulerAngles();
        // The roll stays within 3 degrees either way and runs 1.5 radians, about a quarter of a
        // cycle, ahead of the height.
        e.z = 3.0f * std::sin(t * waveSpeed + 1.5f);
        tr.SetLocalEulerAngles(e);
    }
}

// ---- BoatController ----

Transform* BoatController::Point(int index) const {
    // Callers get null both for an index out of range and for an entry that no longer refers to a
    // point, so one check covers both.
    if (index < 0 || index >= static_cast<int>(navPoints.size())) return nullptr;
    return navPoints[static_cast<size_t>(index)].Get();
}

int BoatController::Next(int index) const {
    const int n = static_cast<int>(navPoints.size());
    // Wraps to close the loop: with 3 points, 2 is followed by 0. The test for an empty list
    // avoids a modulo by zero.
    return n == 0 ? 0 : (index + 1) % n;
}

void BoatController::Start() {
    const Vector3 here = transform().position();
    float nearest = std::numeric_limits<float>::infinity();
    int found = -1;
    for (int i = 0; i < static_cast<int>(navPoints.size()); ++i) {
        const Transform* p = Point(i);
        if (!p) continue;
        const float d = Vector3::Distance(here, p->position());
        if (d <= nearest) {  // on equal distances the later point
            nearest = d;
            found = i;
        }
    }
    if (found < 0) {
        log_.Warning("no points", "'" + name() + "' has no points to sail to; it stays where it is");
        SetEnabled(false);
        return;
    }
    pointToMove = found;
    dist = nearest;
    // A boat that starts almost on a point heads for the one after it in the list, which need not
    // be the next nearest.
    if (dist < kSkipNearerThan) pointToMove = Next(pointToMove);
    if (const Transform* p = Point(pointToMove)) transform().LookAt(p->position());
}

void BoatController::FixedUpdate() {
    const Transform* p = Point(pointToMove);
    if (!p) {
        log_.Warning("point gone", "'" + name() + "' lost the point it sailed to; it stops");
        SetEnabled(false);
        return;
    }
    dist = Vector3::Distance(transform().position(), p->position());
    if (dist < kAdvanceWithin) {
        pointToMove = Next(pointToMove);
        StartCoroutine(Turn());
    }
    // speed is a distance per physics step, not per second: 0.1 at 50 steps a second makes 5 units
    // a second.
    transform().SetPosition(transform().position() + transform().forward() * speed);
}

engine::Routine BoatController::Turn() {
    ++turns_;
    const Transform* p = Point(pointToMove);
    if (!p) {
        --turns_;
        co_return;
    }
    const Vector3 towards = p->position() - transform().position();
    const Quaternion wanted = Quaternion::FromToRotation(transform().InverseTransformDirection(transform().forward()), towards);
    const float kept = speed;
    // These are quaternion y components, not degrees; for a pure turn about y the value is the
    // sine of half the angle, so 90 degrees is about 0.71.
    while (std::fabs(transform().localRotation().y) < std::fabs(wanted.y)) {
        // FixedUpdate keeps moving the boat between these steps, so it sails on at kTurnSpeed
        // while it turns.
        speed = kTurnSpeed;
        transform().Rotate(Vector3(0.0f, kTurnStepDegrees, 0.0f));
        co_await engine::wait::Seconds(kTurnStepSeconds);
    }
    // The stepped turn stops near the heading, and this sets it exactly. The point is looked up
    // again because pointToMove may have changed during the waits.
    if (const Transform* q = Point(pointToMove)) transform().LookAt(q->position());
    speed = kept;
    --turns_;
}

// ---- Dolphins ----

void Dolphins::Methods(engine::MethodTable<Dolphins>& m) { m.Add("Jump", &Dolphins::Jump); }

void Dolphins::Update() {
    if (!dolphinCanJump) return;
    engine::Rigidbody* body = Rb.Get();
    if (!body) {
        log_.Info("no body", "'" + name() + "' has no rigid body; it cannot jump");
        return;
    }
    const float dt = engine::Time::deltaTime();
    // The body must stop being kinematic before the impulse, since forces do not move a kinematic
    // body.
    body->SetKinematic(false);
    body->SetUseGravity(true);
    // dolphinCanJump stays true for the whole jump, so this second flag keeps the impulse to one
    // per jump.
    if (!DolphinJumped) {
        DolphinJumped = true;
        body->AddForce(Vector3(0.0f, kJumpImpulse, 0.0f), engine::ForceMode::Impulse);
    }
    body->AddRelativeForce(Vector3(0.0f, 0.0f, kSwimForce * dt));
    timer += dt;
    if (timer > JumpTime) {
        timer = 0.0f;
        dolphinCanJump = false;
        DolphinJumped = false;
        body->SetKinematic(true);
        body->SetUseGravity(false);
        if (const Transform* start = StartPosition.Get()) {
            // Local positions are copied as they are, so the dolphin lands on the start marker
            // only if both sit under equivalent parents.
            transform().SetLocalPosition(start->localPosition());
        } else {
            log_.Info("no start", "'" + name() + "' has no start position to go back to");
        }
    }
}

}  // namespace Velomark
