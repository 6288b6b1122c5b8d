/*
 * Builds a table of draw distances indexed by layer and gives it to the camera on the same object
 * each time the component is enabled.
 */
#include "scenery/quality/camera_culling.h"

#include "platform/physics/physics.h"

namespace Velomark {

std::array<float, engine::Camera::kLayerCount> CameraCulling::Distances() const {
    std::array<float, engine::Camera::kLayerCount> distances{};
    // The order must follow kLayerNames, since both are read with the same k: index 3 pairs
    // HousesDistance with "Houses".
    const std::array<int, 8> values{StonesDistance,      BushesDistance,       TreesDistance, HousesDistance,
                                    LightHouseDistance, EnvironmentDistance, DestructableDiatance, BigRocksDistance};
    for (size_t k = 0; k < kLayerNames.size(); ++k) {
        const int layer = engine::LayerMask::NameToLayer(kLayerNames[k]);
        // The check guards the array write below; a missing layer costs only its own distance.
        if (layer < 0 || layer >= engine::Camera::kLayerCount) {
            engine::LogOnce::ForRun().Warning(std::string("CameraCulling: there is no layer named '") + kLayerNames[k] +
                                              "'; its distance is not applied");
            continue;
        }
        distances[size_t(layer)] = float(values[k]);
    }
    return distances;
}

void CameraCulling::ApplyCulling() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) {
        engine::Log::Warning("CameraCulling on '" + name() + "': no camera on this object; no distances applied");
        return;
    }
    // The whole table is replaced, so any distance set earlier on another layer goes back to 0.
    camera->layerCullDistances = Distances();
}

}  // namespace Velomark
