#pragma once
// On the race camera: the drops on its lens (rain, and a splash) and the trails it shows while the
// player's car is in water. Both are objects on the camera, off until something shows them.
#include "cars/car_seams.h"
#include "platform/core/engine.h"

namespace Velomark {

class MainCamera : public engine::Behaviour, public cars::IWaterCamera {
public:
    engine::Ref<engine::GameObject> drops;
    engine::Ref<engine::GameObject> trails;

    engine::GameObject* waterDrops() const override { return drops.Get(); }
    engine::GameObject* waterTrails() const override { return trails.Get(); }
};

}  // namespace Velomark
