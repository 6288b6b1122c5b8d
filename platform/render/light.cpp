/*
 * Lists the active lights held by the current RenderRegistry and computes how much of a light
 * reaches a point from its distance and, for a spot, the angle off its axis.
 */
#include "platform/render/light.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/render_registry.h"

namespace engine {

std::vector<Light*> Light::activeLights() {
    RenderRegistry* registry = RenderRegistry::Current();
    if (!registry) return {};
    std::vector<Light*> out = registry->lights.Live();
    std::erase_if(out, [](Light* l) { return !l->isActiveAndEnabled(); });
    return out;
}

float Light::AttenuationAt(const Vector3& point) const {
    if (type == LightType::Directional) return 1.0f;
    if (range <= 0.0f) return 0.0f;
    const Vector3 toPoint = point - transform().position();
    const float distance = toPoint.magnitude();
    if (distance >= range) return 0.0f;
    // A smooth fall to exactly zero at the range, so lights can be culled there without a seam.
    const float x = distance / range;
    // At half the range this gives 0.75, squared below to 0.5625.
    float a = Mathf::Clamp01(1.0f - x * x);
    a *= a;
    // At the light's own position there is no direction to measure, so the cone test is skipped.
    if (type == LightType::Spot && distance > 1e-6f) {
        const float cosAngle = Vector3::Dot(toPoint / distance, transform().forward());
        const float outer = std::cos(Mathf::Clamp(spotAngle, 0.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
        const float inner = std::cos(Mathf::Clamp(spotAngle, 0.0f, 179.0f) * 0.4f * Mathf::Deg2Rad);
        // Full strength holds out to 80% of the half angle: a 30 degree spot is full within 12
        // degrees and dark from 15. Max avoids dividing by zero when the angle is 0.
        a *= Mathf::Clamp01((cosAngle - outer) / Mathf::Max(inner - outer, 1e-4f));
    }
    return a;
}

void Light::OnEnable() {
    if (RenderRegistry* registry = RenderRegistry::Current()) registry->lights.Add(*this);
}

void Light::OnDisable() {
    if (RenderRegistry* registry = RenderRegistry::Current()) registry->lights.Remove(*this);
}

}  // namespace engine
