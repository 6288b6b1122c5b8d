/*
 * Carries one object along above the player's car and mirrors a camera's picture. FollowPlayer's
 * routine looks for the car once a frame until it finds it, and Update then copies its position.
 * FlipUV flips the projection before culling and holds the shared invertCulling flag between its
 * two render callbacks.
 */
#include "race/camera/camera_helpers.h"

#include "core/shared_state.h"
#include "platform/render/render_settings.h"

void FollowPlayer::Methods(engine::MethodTable<FollowPlayer>& m) {
    m.Add("WaitForPlayer", &FollowPlayer::WaitForPlayer);
}

void FollowPlayer::Start() { StartCoroutine(WaitForPlayer()); }

engine::Routine FollowPlayer::WaitForPlayer() {
    engine::GameObject* car = nullptr;
    while (!(car = engine::GameObject::FindWithTag(Constants::TAG_PLAYER_CAR))) co_await engine::wait::NextFrame{};
    Player = car;
}

// Does nothing while Player is empty. Only x and z are copied, so the object keeps its own height.
void FollowPlayer::Update() {
    const engine::GameObject* car = Player.Get();
    if (!car) return;
    const engine::Vector3 at = car->transform().position();
    transform().SetPosition(engine::Vector3(at.x, transform().position().y, at.z));
}

void FlipUV::Awake() {
    if (!_camera) _camera = GetComponent<engine::Camera>();
}

void FlipUV::OnPreCull() {
    engine::Camera* camera = _camera.Get();
    if (!camera) return;
    // Resetting first is essential: the mirror is multiplied onto the current projection, so
    // without it every second frame would be mirrored back.
    camera->ResetWorldToCameraMatrix();
    camera->ResetProjectionMatrix();
    const engine::Matrix4x4 mirror = engine::Matrix4x4::Scale(engine::Vector3(-1.0f, 1.0f, 1.0f));
    camera->SetProjectionMatrix(camera->projectionMatrix() * mirror);
}

void FlipUV::OnPreRender() { engine::RenderState::invertCulling = true; }

void FlipUV::OnPostRender() { engine::RenderState::invertCulling = false; }
