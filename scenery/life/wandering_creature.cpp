/*
 * Moves a creature while the player's car is near. Each Update lets Think count down or draw a new
 * target and state, turns towards the target, poses, and then makes a single controller move that
 * joins walking and falling. A missing controller or animation is warned about in Start and
 * skipped afterwards.
 */
#include "scenery/life/wandering_creature.h"

#include "cars/player_manager.h"
#include "platform/physics/physics.h"
#include "scenery/life/scenery_random.h"

namespace Velomark {

using engine::Vector3;

int Enemy::Draw(int lo, int hi) const { return draw ? draw(lo, hi) : SceneryRandom::Range(lo, hi); }

void Enemy::Start() {
    if (!Myself) Myself = &transform();
    controller_ = GetComponent<engine::CharacterController>();
    if (!controller_) engine::Log::Warning("Enemy on '" + name() + "': no character controller; it cannot move");
    animation_ = Myself->GetComponent<engine::Animation>();
    if (engine::Animation* a = animation_.Get()) {
        a->PlayQueued(IdlePose);
    } else {
        engine::Log::Warning("Enemy on '" + name() + "': no animation component on '" + Myself->gameObject().name() +
                             "'; it moves without poses");
    }
    targetPosition = transform().position();
}

bool Enemy::NearPlayer() const {
    const PlayerManagerScript* hub = PlayerManagerScript::instance.Get();
    const engine::GameObject* car = hub ? hub->Car.Get() : nullptr;
    if (!car) return false;
    return Vector3::Distance(car->transform().position(), transform().position()) <= kAwareDistance;
}

void Enemy::Think() {
    // timethink counts updates, not seconds, and stands still while the player is far away.
    if (timethink <= 0) {
        const int loX = Draw(-30, -20);
        // With SceneryRandom as the source, Draw(30, 20) gives 30 because its maximum is below its
        // minimum; dx therefore lies between -30 and 29.
        const int hiX = Draw(30, 20);
        const int dx = Draw(loX, hiX);
        const int loZ = Draw(-30, -20);
        const int hiZ = Draw(30, 20);
        const int dz = Draw(loZ, hiZ);
        // The offset is added to the old target, not to the place where the creature stands.
        targetPosition = targetPosition + Vector3(float(dx), 0.0f, float(dz));
        timethink = Draw(100, 300);
        // Draws 0 to 3; Update walks on 2 and 3 and idles on 0 and 1.
        state = Draw(0, 4);
    } else {
        --timethink;
    }
}

bool Enemy::OnGround() const {
    const engine::CharacterController* c = controller_.Get();
    if (!c) return false;
    if (c->isGrounded()) return true;
    const Vector3 centre = transform().position() + c->center;
    return engine::Physics::Raycast(centre, Vector3::down(), DistanceToGround + 0.1f);
}

void Enemy::Pose(const std::string& clip) {
    if (engine::Animation* a = animation_.Get()) a->CrossFade(clip, kFadeSeconds);
}

void Enemy::Update() {
    if (!NearPlayer()) return;
    const float dt = engine::Time::deltaTime();
    Think();
    isGrounded = OnGround();

    engine::Transform& me = transform();
    const Vector3 position = me.position();
    // Levelling the target with the creature keeps the turn and the distance horizontal, so it
    // does not tilt on uneven ground.
    targetPosition.y = position.y;
    const Vector3 toTarget = targetPosition - position;
    if (toTarget.magnitude() > kArriveDistance) {
        me.SetRotation(engine::Quaternion::Slerp(me.rotation(), engine::Quaternion::LookRotation(toTarget), 2.0f * dt));
    } else {
        // Arriving cuts the thinking time short, so the next update's Think draws a new target.
        timethink = -1;
    }

    if ((state == 2 || state == 3) && canWalk) {
        Pose(WalkPose);
        moveDirection = Vector3::Lerp(moveDirection, toTarget.normalized(), dt * Slip);
    } else {
        Pose(IdlePose);
        moveDirection = Vector3::zero();
    }
    if (!canWalk) moveDirection = Vector3::zero();

    // Set after the blend or reset above, so a creature that stands idle still falls.
    moveDirection.y = fallvelocity;
    if (engine::CharacterController* c = controller_.Get()) c->Move(moveDirection * Speed * dt);
    if (!isGrounded) fallvelocity += GravityMult * kGravity * dt;
}

void Enemy::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Track")) return;
    if (const engine::Transform* retreat = t.Get()) targetPosition = retreat->position();
    // State 3 is a walking state, so a touch sets the creature moving, towards t if there is one
    // and otherwise towards its present target.
    state = 3;
}

}  // namespace Velomark
