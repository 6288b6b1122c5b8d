#pragma once
// What the ground under a point is made of, read from the terrain's texture layers, and the
// kit's table of effects per surface. Kept for the tracks that will use them.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/ui/texture.h"

namespace Velomark {

class SurfaceTextureDedector : public engine::Behaviour {
public:
    // The weights of the active terrain's texture layers at the alphamap sample under the
    // point; empty without a terrain or texture layers.
    std::vector<float> GetTextureMix(const engine::Vector3& worldPosition) const;
    // The strongest layer there: the first of equal weights, and 0 when all are 0 or none exist.
    int GetMainTexture(const engine::Vector3& worldPosition) const;
};

struct EarthFXData {
    bool Visible = true;
    std::string FxName;
    std::shared_ptr<engine::Texture> FxTexture;
    engine::Ref<engine::GameObject> Splatter;
    float SplatterStartVelocity = 10.0f;
    engine::Ref<engine::GameObject> BrakeSkid;
    engine::Ref<engine::GameObject> BrakeSmoke;
    float BrakeSkidStartSlip = 0.2f;
    engine::Ref<engine::GameObject> TrailSkid;
    engine::Ref<engine::GameObject> TrailSmoke;
    float TrailSmokeStartVelocity = 15.0f;
    std::shared_ptr<engine::AudioClip> SurfaceDriveSound;
    std::shared_ptr<engine::AudioClip> BrakeSound;
    bool EnableSpeedDeceleration = false;
    float ForwardDrag = 0.0f;
    float AngularDrag = 0.0f;
    bool EnableGripDecrease = false;
    float ForwardGripLosePercent = 0.0f;
    float SidewaysGripLosePercent = 0.0f;

    // A copy that shares the same effect objects, clips and texture.
    EarthFXData Clone() const { return *this; }
};

class EarthFX : public engine::Behaviour {
public:
    EarthFXData GlobalFX;
    std::vector<EarthFXData> SurfaceFX;
};

}  // namespace Velomark
