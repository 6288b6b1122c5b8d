/*
 * Finds the strongest terrain layer under a world point: one method fetches the layer weights
 * there, the other returns the index of the largest.
 */
#include "cars/effects/surface_effects.h"

#include "platform/physics/physics.h"

namespace Velomark {

std::vector<float> SurfaceTextureDedector::GetTextureMix(const engine::Vector3& worldPosition) const {
    for (const engine::TerrainCollider* terrain : engine::FindObjectsOfType<engine::TerrainCollider>()) {
        if (!terrain->enabled() || !terrain->terrainData) continue;
        // Sampling is relative to the terrain's position: with the terrain at x = 100, a point at
        // x = 130 samples at 30.
        const engine::Vector3 corner = terrain->transform().position();
        return terrain->terrainData->GetLayerWeights(worldPosition.x - corner.x, worldPosition.z - corner.z);
    }
    return {};
}

int SurfaceTextureDedector::GetMainTexture(const engine::Vector3& worldPosition) const {
    const std::vector<float> mix = GetTextureMix(worldPosition);
    int strongest = 0;
    float most = 0.0f;
    for (size_t i = 0; i < mix.size(); ++i) {
        if (mix[i] > most) {
            most = mix[i];
            strongest = int(i);
        }
    }
    return strongest;
}

}  // namespace Velomark
