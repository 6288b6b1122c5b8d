#pragma once
// Lights: one directional light stands for the sun; point and spot lights light what is within
// their range (head and brake lamps, street lights).
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light final : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    // Metres; point and spot lights reach nothing beyond it.
    float range = 10.0f;
    // Full cone angle of a spot light, in degrees.
    float spotAngle = 30.0f;

    // Enabled lights on active objects, in the order they were enabled.
    static std::vector<Light*> activeLights();

    // The share of this light reaching a point, 0..1: always 1 for a directional light; point and
    // spot lights fade to 0 at their range, and a spot light lights only inside its cone.
    float AttenuationAt(const Vector3& point) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
