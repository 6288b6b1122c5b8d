#pragma once
// Draw distances per kind of scenery on the camera of its object: small things vanish sooner
// than big ones, which keeps the far view cheap.
#include <array>

#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace Velomark {

class CameraCulling : public engine::Behaviour {
public:
    int StonesDistance = 0;
    int BushesDistance = 0;
    int TreesDistance = 0;
    int HousesDistance = 0;
    int LightHouseDistance = 0;
    int EnvironmentDistance = 0;
    int DestructableDiatance = 0;
    int BigRocksDistance = 0;
    int RaceCarDistance = 0;  // kept for the scenes that set it; not applied

    // The layer names the distances go to, in the order of the fields above.
    static constexpr std::array<const char*, 8> kLayerNames{"Stones", "Bushes", "Trees", "Houses", "LightHouse",
                                                            "Environment", "Destructable", "BigRocks"};

    void OnEnable() override { ApplyCulling(); }
    void ApplyCulling();
    // The 32 distances ApplyCulling gives the camera (0: the far plane); layers the table does
    // not name are left at 0, each with a log line.
    std::array<float, engine::Camera::kLayerCount> Distances() const;
};

}  // namespace Velomark
