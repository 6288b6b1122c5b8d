/*
 * Picks by index and copies the pointer out before erasing, since the erase destroys its slot.
 */
#include "cars/effects/car_colors.h"

std::shared_ptr<engine::Material> ColorDetails::GetMaterial() {
    if (carMat.empty()) return nullptr;
    const size_t index = size_t(engine::Random::Range(0, int(carMat.size())));
    std::shared_ptr<engine::Material> picked = carMat[index];
    carMat.erase(carMat.begin() + std::ptrdiff_t(index));
    return picked;
}
