#pragma once
// A car's colour materials, handed out one at a time, and its ice-cube overlay.
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/material.h"

class ColorDetails {
public:
    std::vector<std::shared_ptr<engine::Material>> carMat;
    // A material drawn uniformly from those left, which leaves the list: each is handed out
    // once. Null once none is left.
    std::shared_ptr<engine::Material> GetMaterial();
};

class GetColor : public engine::Behaviour {
public:
    ColorDetails myColorDetails;
    engine::Ref<engine::GameObject> iceCube;
};
