/*
 * Carries a car's pose and velocities from its owner to the copies on other devices. WriteState
 * fills the stream, ReadState turns a message into a buffered state, and Update places a remote
 * car from the buffer every frame. The buffer separates arrival from drawing, so uneven messages
 * do not show directly as uneven movement.
 */
#include "online/car_transform_sync.h"

#include "platform/net/network_session.h"
#include "platform/physics/physics.h"

namespace Velomark {

// A car without a view counts as local: it is neither made kinematic nor moved by Update.
bool CarTransformSync::IsRemote() const {
    const engine::NetworkView* v = view.Get();
    return v && !v->isMine;
}

void CarTransformSync::Start() {
    if (!view) view = GetComponent<engine::NetworkView>();
    if (!body) body = GetComponent<engine::Rigidbody>();
    // The owner's device drives the copy; here it only follows, and pushes what it meets.
    if (IsRemote()) {
        if (engine::Rigidbody* b = body.Get()) b->SetKinematic(true);
    }
}

// ReadState takes the values in this same order, so the two must change together.
void CarTransformSync::WriteState(engine::StateWriter& out) {
    const engine::Rigidbody* b = body.Get();
    out.Vec3(transform().position());
    out.Quat(transform().rotation());
    out.Vec3(b ? b->velocity() : engine::Vector3::zero());
    out.Vec3(b ? b->angularVelocity() : engine::Vector3::zero());
}

void CarTransformSync::ReadState(engine::StateReader& in, double serverTime) {
    CarState state;
    state.time = serverTime;
    state.position = in.Vec3();
    state.rotation = in.Quat();
    state.velocity = in.Vec3();
    state.angularVelocity = in.Vec3();
    // One check after all four reads keeps a half-read state out of the buffer.
    if (!in.ok()) return;
    // A zero quaternion reads as no turn at all.
    if (state.rotation.x == 0.0f && state.rotation.y == 0.0f && state.rotation.z == 0.0f && state.rotation.w == 0.0f) {
        state.rotation = engine::Quaternion::identity();
    }
    if (!buffer_.Add(state)) engine::LogOnce::ForRun().Info("CarTransformSync: a late or broken car state was dropped");
}

void CarTransformSync::Update() {
    if (!IsRemote()) return;
    const engine::NetworkSession* session = engine::NetworkSession::Find();
    if (!session) return;
    const std::optional<CarState> pose = buffer_.Sample(session->ServerTime() - kInterpolationDelay);
    if (!pose) return;
    transform().SetPositionAndRotation(pose->position, pose->rotation.normalized());
}

}  // namespace Velomark
