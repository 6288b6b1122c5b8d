#pragma once
// Breaking an object into debris: the triangles of every mesh it draws are cut into a few
// pieces, each piece becomes an object of its own with a rigid body and a box collider that
// flies apart from the centre, falls, fades out over its last moments and is destroyed. The
// object itself goes (or is switched off). Used for explosions and for props that break.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/math/math.h"

namespace engine {

struct ShatterSettings {
    // Pieces made (fewer when the meshes have fewer triangles).
    int pieces = 6;
    // Seconds each piece lives, and the last seconds of that in which it fades.
    float lifetime = 3.0f;
    float fadeTime = 1.0f;
    // Speed of the pieces away from the centre, and what every piece gets on top (the object's
    // own velocity, a blast's push).
    float burstSpeed = 4.0f;
    Vector3 extraVelocity;
    // Mass of all the pieces together (kg), shared by their volume.
    float totalMass = 20.0f;
    // The layer of the pieces; ray sensors skip "Ignore Raycast", so drivers do not swerve for debris.
    int layer = 2;
    // Destroy the object once its pieces exist; false switches it off instead.
    bool destroyOriginal = true;
};

// Fades the renderers below it out over the last fadeTime seconds of its life, then destroys its object.
class FadingDebris final : public Behaviour {
public:
    float lifetime = 3.0f;
    float fadeTime = 1.0f;
    float age() const { return age_; }
    // 1 until the fade begins, 0 at the end of its life.
    float alpha() const;

    void Start() override;
    void Update() override;

private:
    float age_ = 0.0f;
    std::vector<float> startAlpha_;
};

// Replaces the object by its pieces; returns them (empty, with a log line, when it draws no mesh).
std::vector<GameObject*> Shatter(GameObject& object, const ShatterSettings& settings = {});

}  // namespace engine
