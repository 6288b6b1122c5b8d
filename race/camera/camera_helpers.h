#pragma once
// Two small camera-side helpers: an object that keeps above the player's car (a map camera or a
// light), and a camera whose picture is mirrored left to right.
#include "platform/core/engine.h"
#include "platform/render/camera.h"

class FollowPlayer : public engine::Behaviour {
public:
    // The player's car, once one tagged "PlayerCar" exists.
    engine::Ref<engine::GameObject> Player;

    void Start() override;
    void Update() override;

    static void Methods(engine::MethodTable<FollowPlayer>& m);

private:
    engine::Routine WaitForPlayer();
};

// On the mirrored camera's object. The mirror turns the triangles' winding, so culling is
// inverted for exactly the time that camera draws.
class FlipUV : public engine::Behaviour, public engine::CameraListener {
public:
    // The camera on this object when empty.
    engine::Ref<engine::Camera> _camera;

    void Awake() override;
    void OnPreCull() override;
    void OnPreRender() override;
    void OnPostRender() override;
};
